// pi and 1/180 as the view set-up uses them: each the extended value nearest
// to the exact one, as MPFR rounds it to the 80-bit format.

#include "core/Axonometry.h"

#include "support/MpfrExtended.h"

#include <gtest/gtest.h>

namespace
{

TEST(AxonometryConstantsTest, AreTheNearestExtendedValues)
{
    EXPECT_EQ(kExtendedPi, mpfr_extended::Pi());
    EXPECT_EQ(kExtendedOneOver180, Extended(1) / 180);
}

} // namespace
