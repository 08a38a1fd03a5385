/*
 * Checks the multi-word expansions of 2/π and π/4 against values worked out with MPFR. The
 * constant is scaled so that one unit of the last word becomes the integer 1, after which the
 * fixed tables are compared word for word and the computed expansions by their distance. The
 * helpers initialise the GMP and MPFR numbers they fill, and their callers clear them.
 */
#include "core/PiExpansions.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <span>
#include <vector>

namespace
{

// Both lie between 1/2 and 1, so their words hold fraction bits alone and the top bit of the first
// word is set.
enum class Constant { TwoOverPi, QuarterPi };

// The constant times 2^(64 words) from MPFR, 256 bits beyond that.
void ScaledConstant(mpfr_t scaled, Constant constant, int words)
{
    // One word thus gets 64 + 256 = 320 bits, which keeps MPFR's own rounding far below the last
    // word.
    mpfr_init2(scaled, 64 * words + 256);
    mpfr_const_pi(scaled, MPFR_RNDN);
    if (constant == Constant::TwoOverPi)
        mpfr_ui_div(scaled, 2, scaled, MPFR_RNDN);
    else
        mpfr_div_2ui(scaled, scaled, 2, MPFR_RNDN);
    mpfr_mul_2ui(scaled, scaled, 64 * words, MPFR_RNDN);
}

// The words of an expansion, most significant first, as one integer.
void IntegerOf(mpz_t integer, std::span<const uint64_t> words)
{
    mpz_init(integer);
    // The 1 means most significant word first, and the first 0 the machine's own byte order within
    // a word.
    mpz_import(integer, words.size(), 1, sizeof(uint64_t), 0, 0, words.data());
}

std::vector<uint64_t> ExactWords(Constant constant, int words)
{
    mpfr_t scaled;
    ScaledConstant(scaled, constant, words);
    mpz_t integer;
    mpz_init(integer);
    // Rounding down cuts the expansion off; rounding to nearest could raise the last word by one.
    mpfr_get_z(integer, scaled, MPFR_RNDD);
    std::vector<uint64_t> result(words);
    size_t count = 0;
    mpz_export(result.data(), &count, 1, sizeof(uint64_t), 0, 0, integer);
    // mpz_export skips leading zero words, so a smaller count would mean that the words sit too
    // far forward in result.
    EXPECT_EQ(count, static_cast<size_t>(words)); // both begin with a nonzero word
    mpz_clear(integer);
    mpfr_clear(scaled);
    return result;
}

// |constant 2^(64 words) - expansion| in units of the last word.
double UnitsOff(std::span<const uint64_t> expansion, Constant constant)
{
    const int words = static_cast<int>(expansion.size());
    mpfr_t scaled;
    ScaledConstant(scaled, constant, words);
    mpz_t integer;
    IntegerOf(integer, expansion);
    // The integer counts units of the last word, so the difference is already in that unit.
    mpfr_sub_z(scaled, scaled, integer, MPFR_RNDN);
    const double units = mpfr_get_d(scaled, MPFR_RNDN);
    mpz_clear(integer);
    mpfr_clear(scaled);
    return units < 0 ? -units : units;
}

TEST(PiExpansionsTest, TablesAreTheExactExpansionsCutOff)
{
    const std::vector<uint64_t> twoOverPi(std::begin(kTwoOverPiWords), std::end(kTwoOverPiWords));
    const std::vector<uint64_t> quarterPi(std::begin(kQuarterPiWords), std::end(kQuarterPiWords));
    // The length comes from the table itself, so a longer table is checked to its new end.
    EXPECT_EQ(twoOverPi, ExactWords(Constant::TwoOverPi, static_cast<int>(twoOverPi.size())));
    EXPECT_EQ(quarterPi, ExactWords(Constant::QuarterPi, static_cast<int>(quarterPi.size())));
}

// Within 2 units of the last word: what the reduction allows for.
TEST(PiExpansionsTest, ComputedOnesLieWithinTwoUnitsOfTheLastWord)
{
    for (const int words : {1, 2, 16, 33, 34, 49, 81, 145}) {
        SCOPED_TRACE(testing::Message() << words << " words");
        const PiExpansions computed = ComputePiExpansions(words);
        // Must hold before UnitsOff runs: it scales by the length it is handed and would not
        // notice a wrong number of words.
        ASSERT_EQ(computed.twoOverPi.size(), static_cast<size_t>(words));
        ASSERT_EQ(computed.quarterPi.size(), static_cast<size_t>(words));
        EXPECT_LT(UnitsOff(computed.twoOverPi, Constant::TwoOverPi), 2);
        EXPECT_LT(UnitsOff(computed.quarterPi, Constant::QuarterPi), 2);
    }
}

} // namespace
