// The scene's 882 surface points, the literal evaluation against SurfaceGrid,
// in the scene's order (21 curves of constant u, then 21 of constant v). The
// grid's "speedup" is the literal's CPU time per scene over its own, when both
// ran. The default weights are the program's start; the panel weights make
// every sum differ from 1.

#include "core/Surface.h"
#include "support/LiteralSurface.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace
{

constexpr int kScenePoints = 2 * 21 * 21;

double literalSecondsPerScene[2] = {};

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// 0: every weight 1; 1: spin values 37 to 487 in steps of 30, times 0.01.
SurfaceModel ModelOf(int weights)
{
    SurfaceModel model;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            model.weights[i][j] = weights == 0 ? 1 : (37 + 30 * (4 * i + j)) * 0.01;
    return model;
}

template <typename Point> void DrawOrder(int count, Point point)
{
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b)
            benchmark::DoNotOptimize(point(a, b));
    for (int b = 0; b < count; ++b)
        for (int a = 0; a < count; ++a)
            benchmark::DoNotOptimize(point(a, b));
}

void BM_LiteralScene(benchmark::State &state, int weights)
{
    const SurfaceModel model = ModelOf(weights);
    const std::vector<double> samples = literal::SceneSamples();
    const int count = static_cast<int>(samples.size());
    const double start = ThreadSeconds();
    for (auto _ : state)
        DrawOrder(count, [&](int a, int b) {
            return literal::SurfacePoint(model, samples[a], samples[b]);
        });
    literalSecondsPerScene[weights] =
        (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kScenePoints);
}

void BM_GridScene(benchmark::State &state, int weights)
{
    const SurfaceModel model = ModelOf(weights);
    const std::vector<double> samples = literal::SceneSamples();
    const int count = static_cast<int>(samples.size());
    SurfaceGrid grid;
    const double start = ThreadSeconds();
    for (auto _ : state) {
        grid.Evaluate(model, samples.data(), count, samples.data(), count);
        DrawOrder(count, [&](int a, int b) { return grid.At(a, b); });
    }
    const double secondsPerScene =
        (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kScenePoints);
    if (literalSecondsPerScene[weights] > 0)
        state.counters["speedup"] = literalSecondsPerScene[weights] / secondsPerScene;
}

BENCHMARK_CAPTURE(BM_LiteralScene, default_weights, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LiteralScene, panel_weights, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GridScene, default_weights, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GridScene, panel_weights, 1)->Unit(benchmark::kMicrosecond);

} // namespace
