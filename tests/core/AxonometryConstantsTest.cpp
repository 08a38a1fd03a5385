// pi and 1/180 as the view set-up uses them: each the extended value nearest
// to the exact one, as MPFR rounds it to the 80-bit format.

#include "core/Axonometry.h"

#include "support/MpfrExtended.h"
#include "support/ValueCode.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

TEST(AxonometryConstantsTest, AreTheNearestExtendedValues)
{
    EXPECT_EQ(kExtendedPi, mpfr_extended::Pi());
    EXPECT_EQ(kExtendedOneOver180, Extended(1) / 180);
}

// The double nearest d * pi / 180, from pi to 256 bits, rounded once.
double NearestRadians(int32_t degrees)
{
    mpfr_extended::Number radians(256);
    mpfr_const_pi(radians.get(), MPFR_RNDN);
    mpfr_mul_si(radians.get(), radians.get(), degrees, MPFR_RNDN);
    mpfr_div_ui(radians.get(), radians.get(), 180, MPFR_RNDN);
    return mpfr_get_d(radians.get(), MPFR_RNDN);
}

// Every whole degree of two turns either way, the spin edits' 1 ... 89 and
// what can be typed beyond them, converts through the two extended constants
// to the double nearest to its exact value in radians; the constants rounded
// to double would miss it at 185 degrees, among others.
TEST(AxonometryConstantsTest, EveryWholeDegreeOfTwoTurnsIsTheNearestDoubleInRadians)
{
    for (int32_t degrees = -720; degrees <= 720; ++degrees)
        // As hexadecimal literals: the same text is the same bits.
        ASSERT_EQ(DoubleCode(DegreesToRadians(degrees)), DoubleCode(NearestRadians(degrees)))
            << "DegreesToRadians(" << degrees << ")";
}

} // namespace
