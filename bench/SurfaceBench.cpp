// The scene's 882 surface points with default weights: the literal evaluation
// against SurfaceGrid, in the scene's order (21 curves of constant u, then 21
// of constant v). "speedup" on the grid's line is the literal's time per scene
// over the grid's, when both ran.

#include "Surface.h"
#include "support/LiteralSurface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{

constexpr int kScenePoints = 2 * 21 * 21;

double literalSecondsPerScene = 0;

void SetDefaultModel()
{
    ResetControlNet();
    for (auto &row : Weights)
        for (double &weight : row)
            weight = 1;
}

void BM_LiteralScene(benchmark::State &state)
{
    SetDefaultModel();
    const std::vector<double> samples = literal::SceneSamples();
    const int count = static_cast<int>(samples.size());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int a = 0; a < count; ++a)
            for (int b = 0; b < count; ++b)
                benchmark::DoNotOptimize(literal::SurfacePoint(samples[a], samples[b]));
        for (int b = 0; b < count; ++b)
            for (int a = 0; a < count; ++a)
                benchmark::DoNotOptimize(literal::SurfacePoint(samples[a], samples[b]));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    literalSecondsPerScene = elapsed.count() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kScenePoints);
}

void BM_GridScene(benchmark::State &state)
{
    SetDefaultModel();
    const std::vector<double> samples = literal::SceneSamples();
    const int count = static_cast<int>(samples.size());
    SurfaceGrid grid;
    for (auto _ : state) {
        grid.Evaluate(samples.data(), count, samples.data(), count);
        for (int a = 0; a < count; ++a)
            for (int b = 0; b < count; ++b)
                benchmark::DoNotOptimize(grid.At(a, b));
        for (int b = 0; b < count; ++b)
            for (int a = 0; a < count; ++a)
                benchmark::DoNotOptimize(grid.At(a, b));
    }
    state.SetItemsProcessed(state.iterations() * kScenePoints);
    if (literalSecondsPerScene > 0)
        state.counters["speedup"] = benchmark::Counter(
            literalSecondsPerScene, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_LiteralScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScene)->Unit(benchmark::kMicrosecond);

} // namespace
