// The program's own sine and cosine: on the arguments the view set-up makes
// (whole angles in radians), on huge arguments, and on the ones that need a
// second, longer step (the double closest to a multiple of pi/2, where the
// cosine is below 2^-61; 2^-32, where it lies just above a midpoint). The C
// library's sinl and cosl beside them, for scale.

#include "core/Axonometry.h"
#include "core/SineCosine.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

// -360 to 360 degrees, as the view set-up turns them into radians.
std::vector<double> ViewArguments()
{
    std::vector<double> arguments;
    for (int degrees = -360; degrees <= 360; ++degrees)
        arguments.push_back(DegreesToRadians(degrees));
    return arguments;
}

// Random doubles between 2^100 and the largest.
std::vector<double> HugeArguments()
{
    std::mt19937_64 random(1);
    std::vector<double> arguments;
    for (int i = 0; i < 1000; ++i) {
        const uint64_t biasedExponent = 1023 + 100 + random() % (2046 - 1123 + 1);
        const uint64_t fraction = random() >> 12;
        arguments.push_back(std::bit_cast<double>(biasedExponent << 52 | fraction));
    }
    return arguments;
}

std::vector<double> ArgumentsNeedingTwoSteps()
{
    return {6381956970095103 * 0x1p797, 0x1p-32};
}

template <typename Function>
void Run(benchmark::State &state, const std::vector<double> &arguments, Function function)
{
    for (auto _ : state) {
        for (const double x : arguments)
            benchmark::DoNotOptimize(function(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(arguments.size()));
}

void BM_Sine(benchmark::State &state, std::vector<double> (*arguments)())
{
    Run(state, arguments(), Sine);
}

void BM_Cosine(benchmark::State &state, std::vector<double> (*arguments)())
{
    Run(state, arguments(), Cosine);
}

void BM_LibrarySinl(benchmark::State &state, std::vector<double> (*arguments)())
{
    Run(state, arguments(), [](double x) { return sinl(x); });
}

void BM_LibraryCosl(benchmark::State &state, std::vector<double> (*arguments)())
{
    Run(state, arguments(), [](double x) { return cosl(x); });
}

} // namespace

BENCHMARK_CAPTURE(BM_Sine, view, ViewArguments);
BENCHMARK_CAPTURE(BM_Cosine, view, ViewArguments);
BENCHMARK_CAPTURE(BM_LibrarySinl, view, ViewArguments);
BENCHMARK_CAPTURE(BM_LibraryCosl, view, ViewArguments);
BENCHMARK_CAPTURE(BM_Sine, huge, HugeArguments);
BENCHMARK_CAPTURE(BM_Cosine, huge, HugeArguments);
BENCHMARK_CAPTURE(BM_LibrarySinl, huge, HugeArguments);
BENCHMARK_CAPTURE(BM_LibraryCosl, huge, HugeArguments);
BENCHMARK_CAPTURE(BM_Cosine, two_steps, ArgumentsNeedingTwoSteps);
