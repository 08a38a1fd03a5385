#include "core/Extended.h"
#include "support/FaultOf.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(StoreTest, RoundsOnceToTheNearestDouble)
{
    // 1 + 2^-53 + 2^-64 lies just above the midpoint between 1 and its successor.
    const Extended justAboveHalf = 1.0L + 0x1p-53L + 0x1p-63L;
    EXPECT_EQ(Store(justAboveHalf), 1.0 + 0x1p-52);
    EXPECT_EQ(Store(1.0L + 0x1p-53L), 1.0); // a tie goes to the even neighbour
}

TEST(StoreTest, OverflowsBeyondTheDoubleRangeOnly)
{
    const Extended max = std::numeric_limits<double>::max();
    EXPECT_EQ(Store(max), std::numeric_limits<double>::max());
    EXPECT_EQ(FaultOf([&] { Store(max * 2); }), FloatFault::Overflow);
    EXPECT_EQ(FaultOf([&] { Store(-max * 2); }), FloatFault::Overflow);
}

TEST(StoreTest, UnderflowIsSilent)
{
    EXPECT_EQ(Store(0x1p-1074L), 0x1p-1074);
    EXPECT_EQ(Store(0x1p-1100L), 0.0);
}

TEST(DivideTest, ZeroDenominatorFaults)
{
    EXPECT_EQ(FaultOf([] { Divide(1, 0); }), FloatFault::DivisionByZero);
    EXPECT_EQ(FaultOf([] { Divide(-0x1p-1074L, 0); }), FloatFault::DivisionByZero);
    EXPECT_EQ(FaultOf([] { Divide(0, 0); }), FloatFault::InvalidOperation);
    EXPECT_EQ(FaultOf([] { Divide(0, -0.0L); }), FloatFault::InvalidOperation);
    EXPECT_EQ(Divide(0, 5), 0);
    EXPECT_EQ(Divide(1, 3), 1.0L / 3);
}

TEST(SquareRootTest, NegativeIsInvalid)
{
    EXPECT_EQ(SquareRoot(4), 2);
    EXPECT_EQ(SquareRoot(-0.0L), 0);
    EXPECT_EQ(FaultOf([] { SquareRoot(-0x1p-51L); }), FloatFault::InvalidOperation);
}

TEST(RoundToInt32Test, HalvesGoToEvenAndRangeIsChecked)
{
    const struct {
        Extended in;
        int32_t out;
    } cases[] = {{2.5L, 2},
                 {3.5L, 4},
                 {-0.5L, 0},
                 {-1.5L, -2},
                 {2.4999999999999999999L, 2},
                 {2147483647.0L, 2147483647},
                 {2147483647.4L, 2147483647},
                 {-2147483648.5L, -2147483648}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundToInt32(c.in), c.out) << double(c.in);
    for (Extended out : {2147483647.5L, 2147483648.0L, -2147483649.0L, 2.5e9L, 1e300L})
        EXPECT_EQ(FaultOf([&] { RoundToInt32(out); }), FloatFault::InvalidOperation) << double(out);
}

} // namespace
