/*
 * Draws lines into an in-memory surface and compares its whole buffer, padding included, with a
 * second surface painted pixel by pixel from an expected list. That list comes from an independent
 * closed form or is written out by hand. The surface also logs the row requests, which lets the
 * tests check when rows are fetched and that a rejected line fetches none. Sentinel bytes mark
 * whatever has not been written.
 */
#include "core/LineRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Differs from each of the three colour bytes below, so a pixel painted with them cannot pass for
// an untouched one.
constexpr uint8_t kSentinel = 0xA5;
// Bytes past each row's end (and before the first row): a write one pixel too
// far or too early lands there instead of in another row's pixels.
constexpr int32_t kPadding = 7;
constexpr uint8_t kRed = 0x11, kGreen = 0x22, kBlue = 0x33;

// A 24-bit surface filled with a sentinel, whose rows lie farther apart than
// their pixels need. It records every row fetched.
class TSurface
{
public:
    TSurface(int32_t width, int32_t height)
        : width_(width), height_(height), stride_(3 * width + kPadding),
          bytes_(kPadding + static_cast<size_t>(stride_) * height, kSentinel),
          scratch_(stride_, kSentinel)
    {
    }

    uint8_t *Row(int32_t y)
    {
        fetched_.push_back(y);
        // The request is logged before this check, so bad rows show in the log too. The scratch
        // row takes the writes that follow, which keeps a failing test from writing outside the
        // buffer.
        if (y < 0 || y >= height_) {
            ADD_FAILURE() << "row " << y << " fetched from a surface of height " << height_;
            return scratch_.data();
        }
        return RowStart(y);
    }

    auto RowAt()
    {
        // Captures this, so the surface must outlive the returned function.
        return [this](int32_t y) { return Row(y); };
    }

    void Paint(PixelPoint p)
    {
        // Goes round Row, so painting leaves no entry in the log. There is no range check either:
        // the point must lie on the surface.
        uint8_t *pixel = RowStart(p.y) + 3 * p.x;
        pixel[0] = kBlue;
        pixel[1] = kGreen;
        pixel[2] = kRed;
    }

    const uint8_t *Pixel(PixelPoint p) { return RowStart(p.y) + 3 * p.x; }

    // Pixels that no longer hold the sentinel, row by row.
    std::vector<PixelPoint> Touched()
    {
        std::vector<PixelPoint> touched;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (!std::all_of(Pixel({x, y}), Pixel({x, y}) + 3,
                                 [](uint8_t b) { return b == kSentinel; }))
                    touched.push_back({x, y});
        return touched;
    }

    bool Untouched() const
    {
        // Looks at the padding as well as the pixels.
        return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == kSentinel; });
    }

    const std::vector<uint8_t> &Bytes() const { return bytes_; }
    const std::vector<int32_t> &Fetched() const { return fetched_; }

private:
    // For a width of 9 the stride is 3 * 9 + 7 = 34, so row 0 starts at byte 7 and row 1 at byte
    // 41.
    uint8_t *RowStart(int32_t y) { return bytes_.data() + kPadding + y * stride_; }

    // Members are initialised in the order declared, so stride_ must stay ahead of the buffers
    // whose size it sets.
    int32_t width_, height_, stride_;
    std::vector<uint8_t> bytes_, scratch_;
    std::vector<int32_t> fetched_;
};

// The line in closed form: with L the left end, n = max(dx, |dy|) and
// m = min(dx, |dy|), pixel i lies i steps along the major axis and k steps
// along the minor one, k = i*m/n rounded to nearest with halves towards L.
std::vector<PixelPoint> ReferenceLine(PixelPoint p, PixelPoint q)
{
    // Only x decides. The ends of a vertical line keep the order given, and its pixels then run
    // from p to q.
    if (q.x < p.x)
        std::swap(p, q);
    // 64 bits keep the differences, and the products formed from them below, from overflowing.
    const int64_t dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
    const int64_t sign = dy < 0 ? -1 : 1, ady = dy < 0 ? -dy : dy;
    const int64_t n = std::max(dx, ady), m = std::min(dx, ady);
    std::vector<PixelPoint> pixels;
    for (int64_t i = 0; i <= n; ++i) {
        // ceil(i*m/n - 1/2), which is the rounding above.
        const int64_t k = n == 0 ? 0 : (2 * i * m + n - 1) / (2 * n);
        // For (0, 0) to (4, 1), n = 4 and m = 1: i = 2 gives k = (4 + 3) / 8 = 0, so the exact
        // half stays at the left end's row, and i = 3 gives (6 + 3) / 8 = 1. On an exact diagonal
        // k equals i, so either axis may count as the major one.
        const int64_t x = dx >= ady ? p.x + i : p.x + k;
        const int64_t y = dx >= ady ? p.y + sign * k : p.y + sign * i;
        pixels.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
    return pixels;
}

std::string Format(const std::vector<PixelPoint> &pixels)
{
    std::ostringstream text;
    for (const PixelPoint &p : pixels)
        text << " (" << p.x << ", " << p.y << ")";
    return text.str();
}

std::string CallText(int32_t width, int32_t height, PixelPoint p, PixelPoint q)
{
    // The colours in the text repeat kRed, kGreen and kBlue by value and must change with them, or
    // the printed call no longer matches the one that failed.
    std::ostringstream text;
    text << "RasterizeLine(rowAt, " << width << ", " << height << ", {" << p.x << ", " << p.y
         << "}, {" << q.x << ", " << q.y << "}, 0x11, 0x22, 0x33);";
    return text.str();
}

// Draws the line on a fresh surface and compares every byte, padding
// included, with a surface on which exactly `pixels` are painted.
testing::AssertionResult DrawsExactly(int32_t width, int32_t height, PixelPoint p, PixelPoint q,
                                      const std::vector<PixelPoint> &pixels)
{
    TSurface drawn(width, height), expected(width, height);
    RasterizeLine(drawn.RowAt(), width, height, p, q, {kRed, kGreen, kBlue});
    for (const PixelPoint &pixel : pixels)
        expected.Paint(pixel);
    // Comparing whole buffers also catches stray writes into the padding, which a list of pixels
    // cannot show.
    if (drawn.Bytes() == expected.Bytes())
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << CallText(width, height, p, q) << "\n  expected:" << Format(expected.Touched())
           << "\n  drawn:   " << Format(drawn.Touched())
           << "\n  (same pixels: a colour byte or the row padding differs)";
}

TEST(RasterizeLineTest, EveryPairOfPointsMatchesTheClosedForm)
{
    // Unequal sides, so that a mix-up of width and height shows.
    constexpr int32_t width = 9, height = 8;
    // 72 points give 5184 ordered pairs, among them both directions of each line and each point
    // paired with itself. The first mismatch ends the test.
    for (int32_t py = 0; py < height; ++py)
        for (int32_t px = 0; px < width; ++px)
            for (int32_t qy = 0; qy < height; ++qy)
                for (int32_t qx = 0; qx < width; ++qx) {
                    const PixelPoint p{px, py}, q{qx, qy};
                    ASSERT_TRUE(DrawsExactly(width, height, p, q, ReferenceLine(p, q)));
                }
}

TEST(RasterizeLineTest, LongLinesOnTheSceneSurfaceMatchTheClosedForm)
{
    constexpr int32_t width = 500, height = 505;
    // 504 rows against 499 columns: y is the major axis by a narrow margin, so a rounding error
    // has the whole length to build up. The next line does the same upwards.
    ASSERT_TRUE(DrawsExactly(width, height, {0, 0}, {499, 504}, ReferenceLine({0, 0}, {499, 504})));
    ASSERT_TRUE(DrawsExactly(width, height, {0, 504}, {499, 0}, ReferenceLine({0, 504}, {499, 0})));
    std::mt19937 random(20050);
    std::uniform_int_distribution<int32_t> column(0, width - 1), row(0, height - 1);
    for (int i = 0; i < 30; ++i) {
        // Braces evaluate their elements from left to right, so the fixed seed yields the same
        // points on each run with a given standard library.
        const PixelPoint p{column(random), row(random)}, q{column(random), row(random)};
        ASSERT_TRUE(DrawsExactly(width, height, p, q, ReferenceLine(p, q)));
    }
}

TEST(RasterizeLineTest, DrawsTheKnownLinesInEitherOrder)
{
    // Written out by hand and so independent of ReferenceLine. From (2, 0) to (0, 4) the left end
    // is (0, 4), and k runs 0, 0, 1, 1, 2 while y falls from 4 to 0.
    const struct {
        PixelPoint p, q;
        std::vector<PixelPoint> pixels;
    } cases[] = {
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 4}, {4, 2}, {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}}},
        {{0, 0}, {1, 2}, {{0, 0}, {0, 1}, {1, 2}}},
        {{2, 0}, {0, 4}, {{0, 4}, {0, 3}, {1, 2}, {1, 1}, {2, 0}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {{0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {{5, 5}, {5, 0}, {{5, 5}, {5, 4}, {5, 3}, {5, 2}, {5, 1}, {5, 0}}},
        {{1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        // Exact halves round towards the left end, whichever end comes first.
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {{0, 1}, {4, 0}, {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(DrawsExactly(6, 6, c.p, c.q, c.pixels));
        // Swapping the ends must leave the same pixels, ties included.
        EXPECT_TRUE(DrawsExactly(6, 6, c.q, c.p, c.pixels));
    }
}

TEST(RasterizeLineTest, AnEndPointOffTheSurfaceDrawsNothing)
{
    constexpr int32_t width = 7, height = 5;
    // The first column outside is width itself. The extreme values make 32-bit differences such as
    // 5 - INT32_MIN overflow.
    const int32_t offColumns[] = {-1, width, width + 1, INT32_MIN, INT32_MAX};
    const int32_t offRows[] = {-1, height, height + 1, INT32_MIN, INT32_MAX};
    // Both lie on the surface, so each line built in the two loops has exactly one coordinate out
    // of range.
    const PixelPoint p{1, 1}, q{5, 3};
    std::vector<std::pair<PixelPoint, PixelPoint>> lines;
    for (int32_t x : offColumns) {
        lines.push_back({{x, p.y}, q});
        lines.push_back({p, {x, q.y}});
    }
    for (int32_t y : offRows) {
        lines.push_back({{p.x, y}, q});
        lines.push_back({p, {q.x, y}});
    }
    // A single point outside counts as well. The last of these three passes through the surface
    // along x = y and still draws nothing: lines are not clipped to their visible part.
    lines.push_back({{-1, -1}, {-1, -1}});
    lines.push_back({{width, 0}, {width, 0}});
    lines.push_back({{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}});
    for (const auto &[from, to] : lines) {
        TSurface surface(width, height);
        RasterizeLine(surface.RowAt(), width, height, from, to, {kRed, kGreen, kBlue});
        EXPECT_TRUE(surface.Untouched()) << CallText(width, height, from, to);
        // The line must be turned down before a row is asked for, not merely before a pixel is
        // written.
        EXPECT_TRUE(surface.Fetched().empty()) << CallText(width, height, from, to);
    }
}

TEST(RasterizeLineTest, EndPointsOnTheLastColumnAndRowAreDrawn)
{
    // Column 5 is on the surface although row 5 is not.
    constexpr int32_t width = 7, height = 5;
    const std::pair<PixelPoint, PixelPoint> lines[] = {
        {{0, 0}, {6, 4}}, {{6, 0}, {0, 4}}, {{5, 0}, {5, 4}},
        {{0, 4}, {6, 4}}, {{6, 0}, {6, 4}}, {{6, 4}, {6, 4}},
    };
    for (const auto &[p, q] : lines)
        EXPECT_TRUE(DrawsExactly(width, height, p, q, ReferenceLine(p, q)));
}

TEST(RasterizeLineTest, TheSamePointTwiceIsOnePixel)
{
    for (const PixelPoint p : {PixelPoint{0, 0}, PixelPoint{3, 2}, PixelPoint{6, 4}})
        EXPECT_TRUE(DrawsExactly(7, 5, p, p, {p}));
}

TEST(RasterizeLineTest, StoresTheColourAsBlueGreenRedOverWhatWasThere)
{
    TSurface surface(4, 3);
    RasterizeLine(surface.RowAt(), 4, 3, {0, 1}, {3, 1}, {200, 201, 202});
    RasterizeLine(surface.RowAt(), 4, 3, {1, 0}, {1, 2}, {10, 20, 30});
    // (1, 1) is left out because the second line crosses there and overwrites it; the next loop
    // expects the second colour at that point. Three different values per colour make swapped
    // channels show.
    for (const PixelPoint p : {PixelPoint{0, 1}, PixelPoint{2, 1}, PixelPoint{3, 1}})
        EXPECT_EQ(std::vector<uint8_t>(surface.Pixel(p), surface.Pixel(p) + 3),
                  (std::vector<uint8_t>{202, 201, 200}));
    for (const PixelPoint p : {PixelPoint{1, 0}, PixelPoint{1, 1}, PixelPoint{1, 2}})
        EXPECT_EQ(std::vector<uint8_t>(surface.Pixel(p), surface.Pixel(p) + 3),
                  (std::vector<uint8_t>{30, 20, 10}));
}

TEST(RasterizeLineTest, FetchesARowOnlyWhenTheRowChanges)
{
    // Rows are listed in the order fetched, which starts at the left end: from (6, 2) to (0, 4)
    // the first is row 4. A vertical line has no left end and starts at its first point, so
    // swapping its ends reverses the list.
    const struct {
        const char *kind;
        PixelPoint p, q;
        std::vector<int32_t> rows;
    } cases[] = {
        {"vertical, downwards", {2, 1}, {2, 4}, {1, 2, 3, 4}},
        {"vertical, upwards", {2, 4}, {2, 1}, {4, 3, 2, 1}},
        {"single pixel", {3, 3}, {3, 3}, {3}},
        {"horizontal", {1, 3}, {6, 3}, {3}},
        {"horizontal, from the right", {6, 3}, {1, 3}, {3}},
        {"diagonal, downwards", {1, 1}, {4, 4}, {1, 2, 3, 4}},
        {"diagonal, upwards", {1, 4}, {4, 1}, {4, 3, 2, 1}},
        {"steep, downwards", {0, 0}, {2, 5}, {0, 1, 2, 3, 4, 5}},
        {"shallow, downwards", {0, 0}, {6, 2}, {0, 1, 2}},
        {"steep, upwards", {0, 5}, {2, 0}, {5, 4, 3, 2, 1, 0}},
        {"shallow, upwards", {0, 4}, {6, 2}, {4, 3, 2}},
        {"shallow, upwards, from the right", {6, 2}, {0, 4}, {4, 3, 2}},
    };
    for (const auto &c : cases) {
        TSurface surface(8, 8);
        RasterizeLine(surface.RowAt(), 8, 8, c.p, c.q, {kRed, kGreen, kBlue});
        EXPECT_EQ(surface.Fetched(), c.rows) << c.kind << ": " << CallText(8, 8, c.p, c.q);
    }
}

} // namespace
