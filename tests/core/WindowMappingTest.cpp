#include "core/WindowMapping.h"
#include "support/FaultOf.h"

#include "core/Extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

constexpr int32_t kImageWidth = 500;
constexpr int32_t kImageHeight = 505;

TEST(TopEdgeKeepingAspectTest, KeepsEveryStepExtended)
{
    struct Case {
        double x1, x2, y1;
        int32_t height, width;
        double y2;
    };
    const Case cases[] = {
        {-300, 300, -300, 505, 500, 306}, // the panel's default window
        {-300, 300, -300, 400, 600, 100},
        {-10, 10, 0, 505, 500, 20.2},
        {300, -300, -300, 505, 500, -906},
        {100, 100, 7, 505, 500, 7},
        // Each the double nearest to the exact value. Rounding every step misses
        // the first, storing only the difference, the product or the quotient the
        // second, dividing before multiplying the third.
        {-35.622, -330.58, -103.38, 505, 500, -401.28758},
        {-616.025, -238.031, -345.182, 505, 500, 36.59193999999995},
        {340.551, 214.246, 27.208, 505, 500, -100.36004999999997},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.x2 << ", " << c.y1);
        EXPECT_EQ(TopEdgeKeepingAspect(c.x1, c.x2, c.y1, c.height, c.width), c.y2);
    }
}

// Over every double and size, beyond the image's: the division is checked and
// so is the stored result.
TEST(TopEdgeKeepingAspectTest, FaultsOfItsSteps)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        double x1, x2, y1;
        int32_t height, width;
        FloatFault fault;
    } cases[] = {
        {-300, 300, -300, 505, 0, FloatFault::DivisionByZero},
        {-300, 300, -300, 0, 0, FloatFault::InvalidOperation},
        {100, 100, 0, 505, 0, FloatFault::InvalidOperation},
        {0, kMax, 0, 505, 500, FloatFault::Overflow},
        {0, kMax / 2, kMax, 505, 500, FloatFault::Overflow},
        {kInfinity, kInfinity, 0, 505, 500, FloatFault::InvalidOperation},
        {0, 1, -kInfinity, 505, 500, FloatFault::Overflow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.x2 << ", " << c.y1 << ", " << c.height
                                        << ", " << c.width);
        EXPECT_EQ(FaultOf([&] { TopEdgeKeepingAspect(c.x1, c.x2, c.y1, c.height, c.width); }),
                  c.fault);
    }
    // Just inside the range, no fault; intermediates beyond it stay extended.
    EXPECT_EQ(TopEdgeKeepingAspect(0, kMax, -kMax, 1, 2), -kMax / 2);
    EXPECT_EQ(TopEdgeKeepingAspect(-kMax, kMax, -kMax, 1, 1), kMax);
}

TEST(SetWindowMappingTest, DefaultWindowOnTheImage)
{
    WindowMapping m;
    SetWindowMapping(m, kImageWidth, kImageHeight, -300, 300, -300, 306);
    EXPECT_EQ(m.ScaleX, 0.8333333333333334);
    EXPECT_EQ(m.ScaleY, 0.8333333333333334);
    // OffsetX is -x1 times ScaleX, 300 * 5/6; OffsetY is y2 times ScaleY, 306 * 5/6.
    EXPECT_EQ(m.OffsetX, 250);
    EXPECT_EQ(m.OffsetY, 255);

    struct Case {
        double x, y;
        int32_t column, row;
    };
    // With a scale of exactly 5/6 the last case would give 252.5 and 247.5, which round to the
    // even 252 and 248 instead.
    const Case cases[] = {
        {-300, 306, 0, 0},
        {0, 0, 250, 255},
        {150, 150, 375, 130},
        {300, -300, 500, 505},
        // The stored scale lies just above 5/6, so these are not ties.
        {3, 9, 253, 247},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "plane " << c.x << ", " << c.y);
        EXPECT_EQ(MapPixelX(m, c.x), c.column);
        EXPECT_EQ(MapPixelY(m, c.y), c.row);
    }
}

TEST(SetWindowMappingTest, ReversedEdgesGiveNegativeScales)
{
    WindowMapping m;
    SetWindowMapping(m, kImageWidth, kImageHeight, 300, -300, -300,
                     TopEdgeKeepingAspect(300, -300, -300, kImageHeight, kImageWidth));
    EXPECT_EQ(m.ScaleX, -0.8333333333333334);
    EXPECT_EQ(m.ScaleY, -0.8333333333333334);
    EXPECT_EQ(MapPixelX(m, 300), 0);
    EXPECT_EQ(MapPixelY(m, -906), 0);
}

TEST(SetWindowMappingTest, OffsetsUseTheStoredScales)
{
    WindowMapping m;
    SetWindowMapping(m, kImageWidth, kImageHeight, -377.198, 604.965, -377.198, 604.965);
    // The unrounded scales would give 192.02413448684177 and 311.0556241682898.
    EXPECT_EQ(m.OffsetX, 192.0241344868418);
    EXPECT_EQ(m.OffsetY, 311.05562416828985);
}

TEST(SetWindowMappingTest, PixelsRoundHalvesToEven)
{
    WindowMapping m;
    SetWindowMapping(m, kImageWidth, kImageHeight, 0, 500, 0, 505);
    // The rows below rely on this offset and a scale of 1: 2.5 gives row 502.5, a tie that goes to
    // 502.
    ASSERT_EQ(m.OffsetY, 505);

    struct Case {
        double plane;
        int32_t column, row;
    };
    const Case cases[] = {
        {2.5, 2, 502},
        {3.5, 4, 502},
        {-0.5, 0, 506},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plane);
        EXPECT_EQ(MapPixelX(m, c.plane), c.column);
        EXPECT_EQ(MapPixelY(m, c.plane), c.row);
    }
}

TEST(SetWindowMappingTest, ErrorsKeepTheFieldsNotYetStored)
{
    const WindowMapping previous{1, 2, 3, 4};

    WindowMapping m = previous;
    EXPECT_EQ(FaultOf([&] { SetWindowMapping(m, kImageWidth, kImageHeight, 100, 100, 0, 0); }),
              FloatFault::DivisionByZero);
    EXPECT_EQ(m, previous);

    // So large a bottom edge swallows the window's height.
    const double y2 = TopEdgeKeepingAspect(0, 1, 1e20, kImageHeight, kImageWidth);
    ASSERT_EQ(y2, 1e20);
    m = previous;
    EXPECT_EQ(FaultOf([&] { SetWindowMapping(m, kImageWidth, kImageHeight, 0, 1, 1e20, y2); }),
              FloatFault::DivisionByZero);
    EXPECT_EQ(m, (WindowMapping{500, previous.ScaleY, previous.OffsetX, previous.OffsetY}));
}

// Each field is checked as it is stored: an infinite edge makes a scale of
// zero, and the offset zero times infinity, which is invalid, leaving the
// fields after it as they were.
TEST(SetWindowMappingTest, EveryStoredFieldIsChecked)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const WindowMapping previous{1, 2, 3, 4};
    WindowMapping m = previous;
    EXPECT_EQ(FaultOf([&] { SetWindowMapping(m, kImageWidth, kImageHeight, kInfinity, 0, 0, 1); }),
              FloatFault::InvalidOperation);
    EXPECT_TRUE(std::signbit(m.ScaleX));
    EXPECT_EQ(m, (WindowMapping{0, 505, previous.OffsetX, previous.OffsetY}));

    m = previous;
    EXPECT_EQ(FaultOf([&] { SetWindowMapping(m, kImageWidth, kImageHeight, 0, 1, 0, kInfinity); }),
              FloatFault::InvalidOperation);
    EXPECT_EQ(m, (WindowMapping{500, 0, 0, previous.OffsetY}));
}

TEST(SetWindowMappingTest, PixelBeyond32BitsIsInvalid)
{
    WindowMapping m;
    // Both scales come to about 5e8, so a distance of 5 maps to about 2.5e9, above the 32-bit
    // limit of 2147483647.
    SetWindowMapping(m, kImageWidth, kImageHeight, 0, 0.000001, 0, 0.00000101);
    EXPECT_EQ(FaultOf([&] { MapPixelX(m, 5); }), FloatFault::InvalidOperation);
    EXPECT_EQ(FaultOf([&] { MapPixelY(m, -5); }), FloatFault::InvalidOperation);
    // Column 1000 lies outside the image but is still returned: the integer range is the limit,
    // not the width.
    EXPECT_EQ(MapPixelX(m, 0.000002), 1000);
}

} // namespace
