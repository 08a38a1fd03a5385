/*
 * Checks how values leave the extended format, as doubles through Store and as 32-bit integers
 * through RoundToInt32, and which operands make these, Divide and SquareRoot fault. A call
 * expected to fault runs in a lambda handed to FaultOf, whose result is compared with the
 * FloatFault; the others compare values directly. No state is shared between the tests.
 */
#include "core/Extended.h"
#include "support/FaultOf.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(FloatErrorTest, CarriesTheRunTimeTexts)
{
    EXPECT_STREQ(FloatError(FloatFault::InvalidOperation).what(),
                 "Invalid floating point operation");
    EXPECT_STREQ(FloatError(FloatFault::DivisionByZero).what(), "Floating point division by zero");
    EXPECT_STREQ(FloatError(FloatFault::Overflow).what(), "Floating point overflow");
}

// The error box's and the picture description's texts.
TEST(FloatErrorTest, TheUserIsToldEachFaultInASentence)
{
    EXPECT_EQ(FloatFaultText(FloatFault::InvalidOperation), "Invalid floating point operation.");
    EXPECT_EQ(FloatFaultText(FloatFault::DivisionByZero), "Floating point division by zero.");
    EXPECT_EQ(FloatFaultText(FloatFault::Overflow), "Floating point overflow.");
}

TEST(StoreTest, RoundsOnceToTheNearestDouble)
{
    // 1 + 2^-53 + 2^-63 lies just above the midpoint between 1 and its successor.
    const Extended justAboveHalf = (Extended(1) + 0x1p-53) + 0x1p-63;
    // 2^-63 is the last of the 64 significand bits at 1, so the sum is exact; were that bit lost,
    // the tie would go down to 1.
    EXPECT_EQ(Store(justAboveHalf), 1.0 + 0x1p-52);
    EXPECT_EQ(Store(Extended(1) + 0x1p-53), 1.0); // a tie goes to the even neighbour
}

TEST(StoreTest, OverflowsBeyondTheDoubleRangeOnly)
{
    const Extended max = std::numeric_limits<double>::max();
    EXPECT_EQ(Store(max), std::numeric_limits<double>::max());
    // The product still fits the extended exponent range, so the fault comes from Store, not from
    // the multiplication.
    EXPECT_EQ(FaultOf([&] { Store(max * 2); }), FloatFault::Overflow);
    EXPECT_EQ(FaultOf([&] { Store(-max * 2); }), FloatFault::Overflow);
}

TEST(StoreTest, UnderflowIsSilent)
{
    EXPECT_EQ(Store(Extended(0x1p-1074)), 0x1p-1074);
    // The product 2^-1100 is an ordinary extended value, but lies below half the smallest
    // denormal, 2^-1075, and so rounds to 0.
    EXPECT_EQ(Store(Extended(0x1p-1000) * 0x1p-100), 0.0);
}

TEST(DivideTest, ZeroDenominatorFaults)
{
    EXPECT_EQ(FaultOf([] { Divide(1, 0); }), FloatFault::DivisionByZero);
    // However small, a numerator other than zero gives a division by zero; only 0/0 is invalid.
    EXPECT_EQ(FaultOf([] { Divide(-0x1p-1074, 0); }), FloatFault::DivisionByZero);
    EXPECT_EQ(FaultOf([] { Divide(0, 0); }), FloatFault::InvalidOperation);
    EXPECT_EQ(FaultOf([] { Divide(0, -0.0); }), FloatFault::InvalidOperation);
    EXPECT_EQ(Divide(0, 5), 0);
    EXPECT_EQ(Divide(1, 3), Extended(1) / 3);
}

TEST(SquareRootTest, NegativeIsInvalid)
{
    EXPECT_EQ(SquareRoot(4), 2);
    EXPECT_EQ(SquareRoot(-0.0), 0);
    EXPECT_EQ(FaultOf([] { SquareRoot(-0x1p-51); }), FloatFault::InvalidOperation);
}

TEST(RoundToInt32Test, HalvesGoToEvenAndRangeIsChecked)
{
    const struct {
        Extended in;
        int32_t out;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-0.5, 0},
                 {-1.5, -2},
                 // 2.5 less one unit in the last place of the extended format
                 {FromFields<Extended>({false, 0x4000, 0x9FFFFFFFFFFFFFFF}), 2},
                 {2147483647, 2147483647},
                 {Extended(2147483647) + 0.4, 2147483647},
                 {Extended(-2147483648) - 0.5, -2147483648}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundToInt32(c.in), c.out) << RoundToDoubleUnchecked(c.in);
    // The range applies to the rounded value: 2147483647.5 is a tie that goes to the even
    // 2147483648, one too many, while -2147483648.5 above goes to -2147483648 and fits.
    const Extended outOfRange[] = {2147483647.5, 2147483648.0, -2147483649.0, 2.5e9, 1e300};
    for (Extended out : outOfRange)
        EXPECT_EQ(FaultOf([&] { RoundToInt32(out); }), FloatFault::InvalidOperation)
            << RoundToDoubleUnchecked(out);
}

} // namespace
