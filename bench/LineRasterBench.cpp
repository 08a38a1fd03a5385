/*
 * Times RasterizeLine on an in-memory bitmap of three bytes per pixel, first over a fixed set of
 * short random segments, then over one long line picked by the benchmark's argument. Both runs
 * reach the pixels through a row callback and report time per segment, so their figures compare
 * directly.
 */
#include "core/LineRaster.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace
{

constexpr int32_t kWidth = 500, kHeight = 505;
// A scene: 42 curves of 20 segments each.
constexpr int kSegments = 42 * 20;

struct TBitmap {
    // Rounded up to a multiple of four bytes: 1503 masked gives 1500, so this width has no
    // padding. Must stay declared before bytes, whose initialiser reads it.
    int32_t stride = (3 * kWidth + 3) & ~3;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(stride) * kHeight, 255);
    uint8_t *Row(int32_t y) { return bytes.data() + static_cast<size_t>(y) * stride; }
};

// Short segments of 5 to 30 pixels in all directions, all on the surface.
std::vector<std::pair<PixelPoint, PixelPoint>> SceneSegments()
{
    std::mt19937 random(840);
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi), length(5, 30);
    // The margin of 30 covers the longest segment: starts reach column 469 and row 474, so ends
    // stay within 499 and 504.
    std::uniform_int_distribution<int32_t> column(30, kWidth - 31), row(30, kHeight - 31);
    std::vector<std::pair<PixelPoint, PixelPoint>> segments;
    while (segments.size() < kSegments) {
        const PixelPoint p{column(random), row(random)};
        const double a = angle(random), r = length(random);
        const PixelPoint q{p.x + static_cast<int32_t>(std::lround(r * std::cos(a))),
                           p.y + static_cast<int32_t>(std::lround(r * std::sin(a)))};
        segments.push_back({p, q});
    }
    return segments;
}

// Call after the timing loop, once iterations() has its final count. Inverting the rate gives
// seconds per segment: 840,000 segments in 0.84 s make 1 microsecond.
void SetTimePerSegment(benchmark::State &state, int64_t segmentsPerIteration)
{
    state.counters["per_segment"] =
        benchmark::Counter(static_cast<double>(state.iterations() * segmentsPerIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SceneSegments(benchmark::State &state)
{
    TBitmap bitmap;
    const auto segments = SceneSegments();
    const auto rowAt = [&](int32_t y) { return bitmap.Row(y); };
    for (auto _ : state) {
        for (const auto &[p, q] : segments)
            RasterizeLine(rowAt, kWidth, kHeight, p, q, {0, 0, 255});
        // Makes the pixel writes count as observed, so the compiler can't drop them.
        benchmark::ClobberMemory();
    }
    SetTimePerSegment(state, kSegments);
}
BENCHMARK(BM_SceneSegments);

// One long line of each kind, to compare the fast paths with the general ones.
void BM_LongLine(benchmark::State &state)
{
    const PixelPoint ends[][2] = {
        {{0, 250}, {499, 250}}, // horizontal
        {{250, 0}, {250, 504}}, // vertical
        {{0, 0}, {499, 499}},   // diagonal
        {{0, 100}, {499, 300}}, // shallow
        {{100, 0}, {300, 504}}, // steep
    };
    const auto &[p, q] = ends[state.range(0)];
    TBitmap bitmap;
    const auto rowAt = [&](int32_t y) { return bitmap.Row(y); };
    for (auto _ : state) {
        RasterizeLine(rowAt, kWidth, kHeight, p, q, {0, 0, 255});
        benchmark::ClobberMemory();
    }
    SetTimePerSegment(state, 1);
}
// The argument indexes ends unchecked, so this range must match its five rows.
BENCHMARK(BM_LongLine)->ArgName("kind")->DenseRange(0, 4);

} // namespace
