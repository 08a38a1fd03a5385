/*
 * Builds extended-precision numbers from sign, exponent and significand and compares them with
 * known values, from the smallest normal number to the largest finite one, then zero, NaN and
 * infinity.
 */
#include "core/ExtendedFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace
{

constexpr uint64_t kLeadingBit = uint64_t{1} << 63;

TEST(ToExtendedTest, PlacesEachField)
{
    // The second case reads as -1.5 × 2^(16384 - 16383) = -3, since 0xC000000000000000 is 1.5
    // times the leading bit.
    const struct {
        ExtendedFields fields;
        Extended value;
    } cases[] = {
        {{false, 16383, kLeadingBit}, 1},
        {{true, 16384, 0xC000000000000000}, -3},
        {{false, 16384, 0xC90FDAA22168C235}, std::numbers::pi_v<Extended>},
        {{false, 1, kLeadingBit}, std::numeric_limits<Extended>::min()},
        {{false, 0x7FFE, ~uint64_t{0}}, std::numeric_limits<Extended>::max()},
        {{false, 16383 - 1074, kLeadingBit}, 0x1p-1074L},
        {{false, 0, 0}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(ToExtended(c.fields), c.value);
    }
    // Equality ignores the sign of zero and fails for NaN, so these two need checks of their own.
    EXPECT_TRUE(std::signbit(ToExtended({true, 0, 0})));
    EXPECT_TRUE(std::isnan(ToExtended({true, 0x7FFF, 0xC000000000000000})));
    EXPECT_EQ(ToExtended({true, 0x7FFF, kLeadingBit}), -std::numeric_limits<Extended>::infinity());
}

} // namespace
