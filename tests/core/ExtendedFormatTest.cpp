// The format's own header: the one rounding to nearest with ties to even, a
// double's fields, and the fields made into each representation and read back.
// The expected values are worked out by hand, in the notation of the cases.

#include "core/ExtendedFormat.h"
#include "core/SoftExtended.h"
#include "support/ValueCode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace
{

constexpr uint64_t kIntegerBit = uint64_t(1) << 63;
constexpr uint64_t kAllOnes = ~uint64_t(0);

// "RoundToNearestEven((unsigned __int128)0x5 << 64 | 0x8000000000000000, 64)".
std::string RoundingCode(uint64_t high, uint64_t low, int droppedBits)
{
    char text[112];
    std::snprintf(
        text, sizeof text, "RoundToNearestEven((unsigned __int128)0x%llx << 64 | 0x%llx, %d)",
        static_cast<unsigned long long>(high), static_cast<unsigned long long>(low), droppedBits);
    return text;
}

TEST(RoundToNearestEvenTest, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        uint64_t high, low;
        int droppedBits;
        uint64_t rounded;
    };
    const Case cases[] = {
        // One bit dropped, as NearestInteger drops from 2^62 on.
        {0, 0b1001, 1, 4}, // 4.5: a tie, down to the even 4
        {0, 0b1011, 1, 6}, // 5.5: a tie, up to the even 6
        {0, 0b1010, 1, 5}, // exact
        // Two: below, at and above the half.
        {0, 0b1001, 2, 2}, // 2.25
        {0, 0b1010, 2, 2}, // 2.5
        {0, 0b1011, 2, 3}, // 2.75
        {0, 0b1110, 2, 4}, // 3.5
        // Eleven, as a significand is rounded to a double's 53 bits.
        {0, 0x2400, 11, 4},                   // 4.5
        {0, 0x2401, 11, 5},                   // just above 4.5
        {0, 0x2C00, 11, 6},                   // 5.5
        {0, 0x2BFF, 11, 5},                   // just below 5.5
        {0, kAllOnes, 11, uint64_t(1) << 53}, // the carry runs through every kept bit
        // 63, the most NearestInteger drops from 1 on.
        {0, 0xC000000000000000, 63, 2}, // 1.5
        {0, 0xBFFFFFFFFFFFFFFF, 63, 1},
        // 64, the low word dropped whole, as an operation's wide result is.
        {5, kIntegerBit, 64, 6},
        {4, kIntegerBit, 64, 4},
        {4, kIntegerBit | 1, 64, 5},
        {5, kIntegerBit - 1, 64, 5},
        {0, kIntegerBit, 64, 0}, // 1/2 to the even 0, as NearestInteger takes it
        {0, kIntegerBit | 1, 64, 1},
        {kAllOnes, kIntegerBit - 1, 64, kAllOnes},
        {kAllOnes, kIntegerBit, 64, 0}, // rounded up out of the word: wraps to 0
    };
    for (const Case &c : cases) {
        const unsigned __int128 x = static_cast<unsigned __int128>(c.high) << 64 | c.low;
        EXPECT_EQ(RoundToNearestEven(x, c.droppedBits), c.rounded)
            << RoundingCode(c.high, c.low, c.droppedBits);
    }
}

TEST(FieldsOfDoubleTest, EveryKindOfDoubleExactly)
{
    struct Case {
        uint64_t bits;
        ExtendedFields fields;
    };
    const Case cases[] = {
        {0x3FF0000000000000, {false, 0x3FFF, kIntegerBit}},         // 1
        {0xC004000000000000, {true, 0x4000, 0xA000000000000000}},   // -2.5
        {0x3FF0000000000001, {false, 0x3FFF, kIntegerBit | 0x800}}, // 1 + 2^-52
        {0x7FEFFFFFFFFFFFFF, {false, 0x43FE, 0xFFFFFFFFFFFFF800}},  // the largest double
        {0x0010000000000000, {false, 0x3C01, kIntegerBit}},         // the smallest normal
        {0x000FFFFFFFFFFFFF, {false, 0x3C00, 0xFFFFFFFFFFFFF000}},  // the largest denormal
        {0x0000000000000003, {false, 0x3BCE, 0xC000000000000000}},  // 3 × 2^-1074
        {0x8000000000000001, {true, 0x3BCD, kIntegerBit}},          // -2^-1074
        {0x0000000000000000, {false, 0, 0}},
        {0x8000000000000000, {true, 0, 0}},
        {0x7FF0000000000000, {false, 0x7FFF, kIntegerBit}}, // infinity
        {0xFFF0000000000000, {true, 0x7FFF, kIntegerBit}},
        {0x7FF8000000000000, {false, 0x7FFF, 0xC000000000000000}}, // quiet NaN
        {0xFFF8000000000123, {true, 0x7FFF, 0xC000000000091800}},  // with a payload
        {0x7FF0000000000001, {false, 0x7FFF, 0xC000000000000800}}, // signalling: made quiet
    };
    for (const Case &c : cases) {
        char code[80];
        std::snprintf(code, sizeof code, "FieldsOfDouble(std::bit_cast<double>(0x%016llx))",
                      static_cast<unsigned long long>(c.bits));
        const ExtendedFields fields = FieldsOfDouble(std::bit_cast<double>(c.bits));
        EXPECT_EQ(fields, c.fields)
            << code << " is " << FieldsCode(fields) << ", not " << FieldsCode(c.fields);
    }
}

// Fields of every kind, made into a value and read back unchanged.
const ExtendedFields kRoundTrips[] = {
    {false, 0x3FFF, kIntegerBit},
    {true, 0x4000, 0xC90FDAA22168C235},
    {false, 0, 0},
    {true, 0, 0},
    {false, 0, 1},
    {true, 1, kIntegerBit},
    {false, 0x7FFE, kAllOnes},
    {true, 0x7FFF, kIntegerBit},
    {true, 0x7FFF, 0xC000000000000000},
    {false, 0x7FFF, 0x8000000000000001},
};

TEST(ExtendedFieldsTest, SoftExtendedKeepsEveryField)
{
    for (const ExtendedFields &fields : kRoundTrips) {
        const ExtendedFields back = FieldsOf(FromFields<SoftExtended>(fields));
        EXPECT_EQ(back, fields) << "FieldsOf(FromFields<SoftExtended>(" << FieldsCode(fields)
                                << ")) is " << FieldsCode(back);
    }
    EXPECT_TRUE(FromFields<SoftExtended>({true, 0x4000, 0xA000000000000000}) == SoftExtended(-2.5));
}

TEST(ExtendedFieldsTest, TheWordOfSignAndExponentAsTheX87StoresIt)
{
    EXPECT_EQ(EncodingOf({true, 0x3FFF, kIntegerBit}).signExponent, 0xBFFF);
    EXPECT_EQ(EncodingOf({false, 0x7FFF, kIntegerBit}).signExponent, 0x7FFF);
    EXPECT_EQ(EncodingOf({true, 0, 5}).significand, 5u);
    EXPECT_EQ(FieldsOfEncoding({0xBFFF, 5}), (ExtendedFields{true, 0x3FFF, 5}));
    EXPECT_EQ(FieldsOfEncoding({0x0001, 5}), (ExtendedFields{false, 1, 5}));
}

#ifdef QUILLMERE_X87_LONG_DOUBLE
TEST(ExtendedFieldsTest, TheX87UnitKeepsEveryField)
{
    for (const ExtendedFields &fields : kRoundTrips) {
        const ExtendedFields back = FieldsOf(FromFields<long double>(fields));
        EXPECT_EQ(back, fields) << "FieldsOf(FromFields<long double>(" << FieldsCode(fields)
                                << ")) is " << FieldsCode(back);
    }
    // Against the compiler's own long doubles.
    EXPECT_EQ(FromFields<long double>({true, 0x4000, 0xA000000000000000}), -2.5L);
    EXPECT_EQ(FromFields<long double>({false, 0x3FFE, kAllOnes}), 1 - 0x1p-64L);
    EXPECT_EQ(FieldsOf(0x1p-16445L), (ExtendedFields{false, 0, 1}));
    EXPECT_EQ(FieldsOf(-std::numeric_limits<long double>::infinity()),
              (ExtendedFields{true, 0x7FFF, kIntegerBit}));
}
#endif

} // namespace
