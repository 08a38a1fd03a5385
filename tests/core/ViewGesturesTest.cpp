#include "core/ViewGestures.h"

#include "core/DecimalText.h"
#include "core/Extended.h"
#include "core/WindowMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>

// A window as code, to paste back into a case.
void PrintTo(const WindowEdges &window, std::ostream *out)
{
    *out << "WindowEdges{" << ShortestDecimal(window.X1) << ", " << ShortestDecimal(window.X2)
         << ", " << ShortestDecimal(window.Y1) << "}";
}

namespace
{

constexpr int32_t kWidth = 500, kHeight = 505;

TEST(TurnedAnglesTest, ClampsToTheSpinEditsRange)
{
    struct Case {
        ViewAngles from;
        int64_t alpha, beta;
        ViewAngles to;
    };
    const Case cases[] = {
        {{20, 30}, 1, -1, {21, 29}},
        {{20, 30}, -100, 100, {1, 89}},
        {{1, 89}, -1, 1, {1, 89}},
        {{88, 2}, 5, -5, {89, 1}},
        // Values typed outside the range and not yet corrected.
        {{0, 900}, 0, 0, {1, 89}},
        {{-5, 95}, 3, -3, {1, 89}},
        {{20, 30}, int64_t{1} << 40, -(int64_t{1} << 40), {89, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.Alpha << " " << c.from.Beta << " by " << c.alpha << " " << c.beta);
        EXPECT_EQ(TurnedAngles(c.from, c.alpha, c.beta), c.to);
    }
}

TEST(TurnedByDragTest, TheFrontFollowsTheMouseTwoPixelsADegree)
{
    DragRest rest;
    // Right lowers the horizontal angle, down raises the vertical one.
    EXPECT_EQ(TurnedByDrag({20, 30}, 10, 6, rest), (ViewAngles{15, 33}));
    EXPECT_EQ(TurnedByDrag({20, 30}, -4, -8, rest), (ViewAngles{22, 26}));
}

TEST(TurnedByDragTest, KeepsWhatIsShortOfADegreeForTheNextMove)
{
    DragRest rest;
    ViewAngles angles{20, 30};
    // Single pixels, as a slow drag sends them, still turn.
    for (int k = 0; k < 7; ++k)
        angles = TurnedByDrag(angles, 1, -1, rest);
    EXPECT_EQ(angles, (ViewAngles{17, 27}));
    EXPECT_EQ(rest.x, 1);
    EXPECT_EQ(rest.y, -1);
}

// The plane point at the image point by the inverse of the mapping, and its
// column and row, unrounded, under another window's mapping.
struct Placement {
    long double column, row;
};

Placement PlaceUnder(const WindowEdges &from, const WindowEdges &to, double column, double row)
{
    WindowMapping before, after;
    SetWindowMapping(before, kWidth, kHeight, from.X1, from.X2, from.Y1,
                     TopEdgeKeepingAspect(from.X1, from.X2, from.Y1, kHeight, kWidth));
    SetWindowMapping(after, kWidth, kHeight, to.X1, to.X2, to.Y1,
                     TopEdgeKeepingAspect(to.X1, to.X2, to.Y1, kHeight, kWidth));
    const long double x = (column - static_cast<long double>(before.OffsetX)) / before.ScaleX;
    const long double y = (static_cast<long double>(before.OffsetY) - row) / before.ScaleY;
    return {after.ScaleX * x + after.OffsetX, after.OffsetY - after.ScaleY * y};
}

TEST(ZoomedWindowTest, ThePointUnderTheCursorStaysWithinAPixel)
{
    const WindowEdges windows[] = {{-300, 300, -300},           {300, -300, -300},
                                   {-35.622, -330.58, -103.38}, {1e6, 1e6 + 0.001, -7},
                                   {-1e-3, 2e-3, 5e-4},         {-1e150, 1e150, 3e149}};
    const std::pair<double, double> points[] = {{0, 0}, {250, 252.5}, {499, 504}, {17, 433}};
    for (const WindowEdges &window : windows)
        for (auto [column, row] : points)
            for (int32_t notches : {1, -1, 3, -3, 20}) {
                SCOPED_TRACE(testing::Message()
                             << window.X1 << " " << window.X2 << " " << window.Y1 << " at "
                             << column << ", " << row << " by " << notches);
                const std::optional<WindowEdges> zoomed =
                    ZoomedWindow(window, notches, column, row, kWidth, kHeight);
                ASSERT_TRUE(zoomed);
                const Placement placed = PlaceUnder(window, *zoomed, column, row);
                EXPECT_LE(std::fabs(placed.column - column), 0.5L);
                EXPECT_LE(std::fabs(placed.row - row), 0.5L);
                // The width changes by the factor, up to the rounding of the edges.
                const long double width = static_cast<long double>(zoomed->X2) - zoomed->X1;
                const long double ratio = (static_cast<long double>(window.X2) - window.X1) / width;
                const double edges = std::max(std::fabs(zoomed->X1), std::fabs(zoomed->X2));
                const double roundings = 4 * std::numeric_limits<double>::epsilon() * edges;
                EXPECT_NEAR(static_cast<double>(ratio), std::pow(1.25, notches),
                            static_cast<double>(roundings / std::fabs(width)) *
                                std::pow(1.25, notches));
            }
}

TEST(ZoomedWindowTest, OneNotchOfTheDefaultWindowAboutItsCentre)
{
    // The centre of the image is the plane point (0, 3).
    EXPECT_EQ(ZoomedWindow({-300, 300, -300}, 1, 250, 252.5, kWidth, kHeight),
              (WindowEdges{-240, 240, 3 - 303 / 1.25}));
    EXPECT_EQ(ZoomedWindow({-300, 300, -300}, -1, 250, 252.5, kWidth, kHeight),
              (WindowEdges{-375, 375, 3 - 303 * 1.25}));
}

TEST(ZoomedWindowTest, NotchesAtOnceGiveWhatTheyGiveOneByOne)
{
    const WindowEdges window{-35.622, -330.58, -103.38};
    for (int32_t notches : {3, -3}) {
        std::optional<WindowEdges> stepped = window;
        for (int k = 0; k < 3; ++k)
            stepped = ZoomedWindow(*stepped, notches / 3, 17, 433, kWidth, kHeight);
        EXPECT_EQ(ZoomedWindow(window, notches, 17, 433, kWidth, kHeight), stepped) << notches;
    }
}

TEST(PannedWindowTest, ThePictureFollowsThePointer)
{
    // 5/6 pixel per unit: 10 pixels right and 5 down are 12 and 6 units.
    const std::optional<WindowEdges> panned =
        PannedWindow({-300, 300, -300}, 10, 5, kWidth, kHeight);
    ASSERT_TRUE(panned);
    EXPECT_EQ(*panned, (WindowEdges{-312, 288, -294}));
    const Placement placed = PlaceUnder({-300, 300, -300}, *panned, 100, 100);
    EXPECT_NEAR(static_cast<double>(placed.column), 110, 1e-9);
    EXPECT_NEAR(static_cast<double>(placed.row), 105, 1e-9);
}

// Where the mapping of the new window cannot be formed the gesture does not
// happen: its width or height would be zero (far from the origin the top
// edge rounds to the bottom one) or not a finite double, or a scale, offset
// or the top edge would overflow.
TEST(GestureLimitTest, AWindowThatCannotBeMappedIsNotTaken)
{
    const double one = 1, next = std::nextafter(1.0, 2.0);
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char *what;
        std::optional<WindowEdges> result;
    };
    const Case cases[] = {
        // Far from the origin the top edge rounds to the bottom one.
        {"narrowed to no height", ZoomedWindow({0, 20000, 1e20}, 10, 250, 252.5, kWidth, kHeight)},
        {"widened past the doubles",
         ZoomedWindow({-huge / 2, huge / 2, 0}, -5, 250, 250, kWidth, kHeight)},
        {"from a window of no width", ZoomedWindow({7, 7, 0}, 1, 250, 250, kWidth, kHeight)},
        {"panned past the doubles", PannedWindow({huge / 2, huge, 0}, -500, 0, kWidth, kHeight)},
        {"a width beyond the doubles",
         ZoomedWindow({-huge, huge, 0}, 1, 250, 250, kWidth, kHeight)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.result) << c.what;
    EXPECT_FALSE(MapsOntoImage({-huge, huge, 0}, kWidth, kHeight));
    EXPECT_FALSE(MapsOntoImage({0, std::nan(""), 0}, kWidth, kHeight));
    EXPECT_TRUE(MapsOntoImage({one, next, 0}, kWidth, kHeight));
    EXPECT_TRUE(MapsOntoImage({0, 20000, 1e20}, kWidth, kHeight));
}

// The scales are rounded apart where the top edge rounds: 1e20 + 20200
// rounds to 1e20 + 16384, so the window is 16384 high, 505/16384 pixels per
// unit exactly, while 20000 wide, 0.025 per unit. A vertical pan goes by the
// vertical scale: four heights of the image are four heights of the window.
TEST(PannedWindowTest, EachAxisMovesByItsOwnScale)
{
    const WindowEdges window{0, 20000, 1e20};
    struct Case {
        double dx, dy;
        WindowEdges panned;
    };
    const Case cases[] = {
        {0, 4 * kHeight, {0, 20000, 1e20 + 4 * 16384}},
        {0, -4 * kHeight, {0, 20000, 1e20 - 4 * 16384}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "PannedWindow({0, 20000, 1e20}, " << c.dx << ", " << c.dy
                                        << ", kWidth, kHeight)");
        EXPECT_EQ(PannedWindow(window, c.dx, c.dy, kWidth, kHeight), c.panned);
    }
}

// Gestures at the limits of the mapping, each case from a window that maps:
// where the new window's width, top edge or scale would be beyond the
// doubles, although its edges are not, the gesture does not happen.
TEST(GestureLimitTest, AWindowWhoseWidthTopEdgeOrScaleOverflowsIsNotTaken)
{
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char *what;
        std::optional<WindowEdges> result;
    };
    const Case cases[] = {
        // 1.125 * huge wide, its top edge 0.52 * huge.
        {"widened past a width of the doubles",
         ZoomedWindow({-0.45 * huge, 0.45 * huge, -0.5 * huge}, -1, 250, 252.5, kWidth, kHeight)},
        // About the bottom edge, which stays, the top edge rises to 1.06 * huge.
        {"widened past a top edge of the doubles",
         ZoomedWindow({-0.3 * huge, 0.3 * huge, 0.3 * huge}, -1, 250, kHeight, kWidth, kHeight)},
        // 2.56e-306 wide: 500 / 2.56e-306 is 1.95e308 pixels a unit.
        {"narrowed past a scale of the doubles",
         ZoomedWindow({0, 3.2e-306, 0}, 1, 0, kHeight, kWidth, kHeight)},
        // Up by 0.12 * huge: the top edge at 1.03 * huge.
        {"panned past a top edge of the doubles",
         PannedWindow({-0.3 * huge, 0.3 * huge, 0.3 * huge}, 0, 100, kWidth, kHeight)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.result) << c.what;
    // Each starts from a window that maps; a pan half as far stays within the doubles.
    EXPECT_TRUE(MapsOntoImage({-0.45 * huge, 0.45 * huge, -0.5 * huge}, kWidth, kHeight));
    EXPECT_TRUE(MapsOntoImage({-0.3 * huge, 0.3 * huge, 0.3 * huge}, kWidth, kHeight));
    EXPECT_TRUE(MapsOntoImage({0, 3.2e-306, 0}, kWidth, kHeight));
    EXPECT_TRUE(PannedWindow({-0.3 * huge, 0.3 * huge, 0.3 * huge}, 0, 50, kWidth, kHeight));
    // Only the width is beyond the doubles: 1.98 * huge, the top edge at
    // 0.9998 * huge, the scales and offsets finite.
    EXPECT_FALSE(MapsOntoImage({-0.99 * huge, 0.99 * huge, -huge}, kWidth, kHeight));
}

TEST(ShortestDecimalTest, TheShortestTextThatReadsBackTheSameDouble)
{
    EXPECT_EQ(ShortestDecimal(-300), "-300");
    EXPECT_EQ(ShortestDecimal(0.1), "0.1");
    EXPECT_EQ(ShortestDecimal(std::nextafter(-239.4, 0.0)), "-239.39999999999998");
    EXPECT_EQ(ShortestDecimal(1.25e-7), "1.25e-07");
    EXPECT_EQ(ShortestDecimal(1e22), "1e+22");
    std::mt19937_64 random(26);
    for (int k = 0; k < 100000; ++k) {
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value))
            continue;
        const std::string text = ShortestDecimal(value);
        ASSERT_EQ(std::bit_cast<uint64_t>(DecimalToDouble(text)), std::bit_cast<uint64_t>(value))
            << text;
    }
}

} // namespace
