#include "core/NearestDouble.h"
#include "support/SameBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The yardstick is the standard library's std::from_chars, where it reads
// doubles: the web build's library, for which NearestDouble is written, has
// none, and there DecimalTextTest checks it through DecimalToDouble.
#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 200000

namespace
{

// What std::from_chars makes of the text, and what NearestDouble does: both
// the outcome and, in range, the bits.
void ExpectSameReading(const std::string &text)
{
    double expected = 1234.5, actual = 1234.5;
    const std::errc expectedOutcome =
        std::from_chars(text.data(), text.data() + text.size(), expected).ec;
    const std::errc outcome = NearestDouble(text, actual);
    EXPECT_EQ(outcome, expectedOutcome) << "NearestDouble(\"" << text << "\")";
    EXPECT_TRUE(SameBits(actual, expected))
        << "NearestDouble(\"" << text << "\") gives " << std::bit_cast<uint64_t>(actual)
        << ", std::from_chars " << std::bit_cast<uint64_t>(expected);
}

std::string Digits(unsigned __int128 n)
{
    std::string text;
    do {
        text.insert(text.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n != 0);
    return text;
}

// The ends of the range, the boundary between denormals and normals, ties,
// leading and trailing zeros, long texts and exponents.
TEST(NearestDoubleTest, ReadsAsFromCharsAtTheEdges)
{
    const std::string nines(40, '9'), zeros(400, '0');
    for (const std::string &text :
         std::vector<std::string>{"0",
                                  "-0",
                                  "0.000",
                                  ".0e5",
                                  "1",
                                  "-1",
                                  "0.1",
                                  ".5",
                                  "5.",
                                  "1e0",
                                  "1E+2",
                                  "25e-1",
                                  "9007199254740993",
                                  "9007199254740995",
                                  "9007199254740993.0000000000000000001",
                                  "1.7976931348623157e308",
                                  "1.7976931348623158e308",
                                  "1.7976931348623159e308",
                                  "-1.7976931348623159e308",
                                  "1e309",
                                  "1e-400",
                                  "-1e-400",
                                  "4.9406564584124654e-324",
                                  "2.4703282292062327e-324",
                                  "2.4703282292062328e-324",
                                  "7.4109846876186982e-324",
                                  "2.2250738585072011e-308",
                                  "2.2250738585072012e-308",
                                  "2.2250738585072014e-308",
                                  "2.225073858507201136057409796709131975934819546351645648e-308",
                                  "1e-310",
                                  "-1e-310",
                                  "1e-320",
                                  "1e" + nines,
                                  "1e-" + nines,
                                  "0e" + nines,
                                  "1" + zeros + "e-400",
                                  "0." + zeros + "1e400",
                                  "0." + nines + nines + nines,
                                  nines + nines + "." + nines,
                                  "123456789012345678901234567890e-50",
                                  "1e-0000000000000000000000000000000000000001",
                                  "100000e308",
                                  "0.000001e-320"})
        ExpectSameReading(text);
}

// Exact ties: doubles from 2^40 to 2^41 are 2^-12 apart, so the midpoint of
// two neighbours is m × 5^13 / 10^13 for an odd m, with thirteen decimals.
// Each is read as it is, and just below and just above it.
TEST(NearestDoubleTest, ReadsTiesAndTheirNeighboursAsFromCharsDoes)
{
    std::mt19937_64 random(20270103);
    std::uniform_int_distribution<uint64_t> steps(0, (uint64_t(1) << 52) - 1);
    for (int k = 0; k < 2000; ++k) {
        const uint64_t odd = ((uint64_t(1) << 52) + steps(random)) * 2 + 1;
        std::string text = Digits(static_cast<unsigned __int128>(odd) * 1220703125);
        text.insert(text.size() - 13, ".");
        ExpectSameReading(text);
        ExpectSameReading(text + "000000000000000000001");
        // An odd multiple of 5^13 ends in a 5.
        std::string below = text;
        below.back() = '4';
        ExpectSameReading(below + "9999999999");
    }
}

// Random significands of 1 to 40 digits with exponents over the whole range,
// denormals and both overflows included.
TEST(NearestDoubleTest, ReadsRandomTextsAsFromCharsDoes)
{
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 40), exponent(-360, 330);
    for (int k = 0; k < 20000; ++k) {
        std::string text = k % 2 ? "-" : "";
        const int digits = length(random);
        for (int i = 0; i < digits; ++i)
            text.push_back(char('0' + digit(random)));
        if (k % 3 == 0)
            text.insert(text.size() - size_t(digits / 2), ".");
        text += "e" + std::to_string(exponent(random));
        ExpectSameReading(text);
    }
}

} // namespace

#endif
