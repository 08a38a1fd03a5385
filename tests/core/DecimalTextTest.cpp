/*
 * Checks reading decimal texts as doubles, writing doubles with two decimals and reading whole
 * numbers. The two readers differ in strictness: DecimalToDouble takes the longest valid leading
 * part and yields 0 if there is none, while ParseSpinInteger refuses a text that is not an integer
 * to its end. A fixture switches both the C and the C++ locale to a decimal comma and repeats some
 * conversions, whose results must not change.
 */
#include "core/DecimalText.h"
#include "core/Extended.h"
#include "support/FaultOf.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include <vector>

namespace
{

TEST(DecimalToDoubleTest, ConvertsAsTheRunTimeDoes)
{
    // Leading spaces are skipped, but a tab is not. An exponent without digits is dropped, so
    // "1e+" is 1. Reading stops at the first character that does not fit, so the 1e400 behind the
    // x in "1e308x1e400" raises no overflow.
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"-300", -300},
        {"300", 300},
        {".5", 0.5},
        {" .5", 0.5},
        {"  -.5", -0.5},
        {"+7", 7},
        {"1.5E2", 150},
        {"1.5e+2", 150},
        {"25e-1", 2.5},
        {"5.", 5},
        {"0.1", 0.1},
        {"-35.622", -35.622},
        // Not a number as a whole: the longest valid leading part counts.
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"-.e5", 0},
        {"12abc", 12},
        {"1e", 1},
        {"1e+", 1},
        {"2.5.3", 2.5},
        {"3 ", 3},
        {"1,5", 1},
        {"1e308x1e400", 1e308},
        {"\t5", 0},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        // Too small for a double: silently zero or denormal.
        {"1e-400", 0},
        {"4.9406564584124654e-324", 0x1p-1074},
        {"0e99999", 0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecimalToDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(DecimalToDoubleTest, NegativeZeroKeepsItsSign)
{
    // Needs signbit, since -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(DecimalToDouble("-0")));
}

TEST(DecimalToDoubleTest, TooLargeForADoubleOverflows)
{
    for (const char *text : {"1e400", "-1e400", "1.8e308", "1e999999999999999999"})
        EXPECT_EQ(FaultOf([text] { DecimalToDouble(text); }), FloatFault::Overflow) << text;
}

// At the ends of the double range: a text that rounds to the largest double
// or to the smallest denormal is that double; one just beyond the largest
// overflows; one that rounds to zero is a zero of its own sign. An exponent
// of any length is read, however far beyond the range.
TEST(DecimalToDoubleTest, AtTheEndsOfTheRangeAndWithExponentsOfAnyLength)
{
    // Forty digits are more than a 64-bit integer holds, so the exponent cannot simply be
    // accumulated in one.
    const std::string nines(40, '9');
    // The largest double ends in ...3157e308 and the halfway point above it lies just past
    // ...3158e308, so ...3158 rounds down and ...3159 overflows. Half the smallest denormal is
    // about 2.47032822920623272e-324, between the texts ending in 328 and 327. In the last case
    // the digit stands at the 41st decimal place: 340 - 41 = 299.
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"1.7976931348623158e308", 1.7976931348623157e308},
        {"-1.7976931348623158e308", -1.7976931348623157e308},
        {"2.4703282292062328e-324", 0x1p-1074},
        {"-2.4703282292062328e-324", -0x1p-1074},
        {"2.4703282292062327e-324", 0.0},
        {"-2.4703282292062327e-324", -0.0},
        {"-1e-400", -0.0},
        {"  -1e-400", -0.0},
        {"+1e-400", 0.0},
        {"-0.000001e-320", -0.0},
        {"1e-" + nines, 0.0},
        {"-1e-" + nines, -0.0},
        {"0e" + nines, 0.0},
        {"1e-0000000000000000000000000000000000000001", 0.1},
        {"1e+0000000000000000000000000000000000000308", 1e308},
        {"0.00000000000000000000000000000000000000001e340", 1e299},
    };
    for (const auto &c : cases) {
        const double value = DecimalToDouble(c.text);
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        // The comparison above accepts a zero of either sign.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
    }
    for (const std::string &text :
         std::vector<std::string>{"1.7976931348623159e308", "-1.7976931348623159e308", "1e" + nines,
                                  "-1e+" + nines, "0.0001e" + nines, "100000e308"}) {
        EXPECT_EQ(FaultOf([&] { DecimalToDouble(text); }), FloatFault::Overflow) << text;
    }
}

#ifdef _WIN32
// Windows names its locales in its own way, and MinGW's C++ library has no
// named locale but "C": there a facet gives the C++ locale its comma.
constexpr const char *kGerman = "German_Germany.1252";

struct CommaDecimalPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

std::locale GermanCppLocale()
{
    // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
    // there is no delete here.
    return std::locale(std::locale::classic(), new CommaDecimalPoint);
}
#else
constexpr const char *kGerman = "de_DE.UTF-8";

std::locale GermanCppLocale()
{
    // Throws if the system lacks the locale; SetUp tries the same name through setlocale first,
    // which fails with a clearer message.
    return std::locale(kGerman);
}
#endif

// Under a locale whose decimal separator is a comma, in C's and in C++'s
// sense alone, as Qt sets them from the user's environment at start-up.
class UnderAGermanLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the web's C library has the C locale alone, whatever the name";
#endif
        ASSERT_NE(std::setlocale(LC_ALL, kGerman), nullptr)
            << kGerman << " is missing: scripts/setup.sh generates it";
        // Without a comma really in force, the tests would pass and prove nothing; the check on
        // the C++ side below serves the same end.
        ASSERT_EQ(*std::localeconv()->decimal_point, ',');
        previous_ = std::locale::global(GermanCppLocale());
        ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    }

    void TearDown() override
    {
        std::locale::global(previous_);
        // Comes last, so that the C library ends in the "C" locale whatever restoring the C++
        // locale did to it.
        std::setlocale(LC_ALL, "C");
    }

private:
    // Starts as a copy of the global locale. TearDown runs even when SetUp skips or fails early,
    // and then puts back the same locale.
    std::locale previous_;
};

TEST_F(UnderAGermanLocale, TextsReadAndWriteAFullStop)
{
    EXPECT_EQ(DecimalToDouble("1.5"), 1.5);
    // The comma ends the number even where it is the locale's own separator.
    EXPECT_EQ(DecimalToDouble("1,5"), 1);
    EXPECT_EQ(DecimalToDouble("-2.5e3"), -2500);
    EXPECT_EQ(FormatTwoDecimals(1234.5), "1234.50");
    EXPECT_EQ(FormatTwoDecimals(-0.125), "-0.13");
    EXPECT_EQ(FormatTwoDecimals(1.02e300), "1.02000000000000E+300");
    EXPECT_EQ(FormatTwoDecimals(-1e36), "-1.00000000000000E+36");
}

TEST(FormatTwoDecimalsTest, TwoDecimalsHalvesAwayFromZero)
{
    // The exact value of the double decides: 0.125 is a true half and goes away from zero, 2.675
    // is stored slightly below the half and gives 2.67, and 0.005 slightly above it and gives
    // 0.01. A negative value that rounds to zero loses its minus sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {306, "306.00"},
        {154.5, "154.50"},
        {3, "3.00"},
        {0, "0.00"},
        {0.125, "0.13"},
        {-0.125, "-0.13"},
        {0.375, "0.38"},
        {2.675, "2.67"},
        {1.005, "1.00"},
        {1.015, "1.01"},
        {-906, "-906.00"},
        {20.2, "20.20"},
        {0.004999, "0.00"},
        {0.005, "0.01"},
        {-0.001, "0.00"},
        {-0.0, "0.00"},
        {0.995, "0.99"},
        {9.995, "9.99"},
        {99.995, "100.00"},
        {-401.28758, "-401.29"},
        {1e20, "100000000000000000000.00"},
        {0x1p-1074, "0.00"},
        {9.99e35, "998999999999999954276567040607125504.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatTwoDecimals(c.value), c.text) << c.value;
}

TEST(FormatTwoDecimalsTest, ExponentFormFrom1e36)
{
    // The limit itself already takes the exponent form, with 14 decimals; 9.99e35 in the table
    // above is still written out in full.
    EXPECT_EQ(FormatTwoDecimals(1e36), "1.00000000000000E+36");
    EXPECT_EQ(FormatTwoDecimals(-2.5e300), "-2.50000000000000E+300");
}

TEST(ParseSpinIntegerTest, IntegerTextsOnly)
{
    const struct {
        const char *text;
        // An empty optional keeps a refused text apart from a valid 0. Leading spaces and one sign
        // are accepted, a trailing space is not, and a value one beyond either end of the 32-bit
        // range is refused rather than wrapped.
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},
        {"100", 100},
        {"-50", -50},
        {"+5", 5},
        {"  12", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1.5", std::nullopt},
        {"12 ", std::nullopt},
        {"1e2", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"--5", std::nullopt},
        {" ", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseSpinInteger(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
