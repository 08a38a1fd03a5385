// The sine and cosine on recorded cases, without MPFR, so that they run on
// every platform; tests/core/SineCosineMpfrTest.cpp compares with MPFR.

#include "core/SineCosine.h"
#include "support/ExtendedBits.h"
#include "support/ValueCode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace
{

constexpr ExtendedFields kOne{false, 0x3FFF, 0x8000000000000000};

} // namespace

// Printed as a case is written.
void PrintTo(const ExtendedFields &fields, std::ostream *out)
{
    char text[64];
    std::snprintf(text, sizeof text, "{%s, 0x%04X, 0x%016llX}", fields.negative ? "true" : "false",
                  static_cast<unsigned>(fields.biasedExponent),
                  static_cast<unsigned long long>(fields.significand));
    *out << text;
}

namespace
{

struct RecordedCase {
    double x;
    ExtendedFields sine, cosine;
};

// From MPFR 4.2 (mpfr_sin, mpfr_cos to 64 bits, to nearest). The angles in
// degrees are turned into radians as the view set-up does; at 83 and 88
// degrees glibc's cosl is one unit off in the last place.
const RecordedCase kRecorded[] = {
    {0x1.657184ae74487p-2,
     {false, 0x3FFD, 0xAF1D43A4505FA839},
     {false, 0x3FFE, 0xF08FB2129168DD54}}, // 20 degrees
    {0x1.0c152382d7366p-1,
     {false, 0x3FFE, 0x8000000000000358},
     {false, 0x3FFE, 0xDDB3D742C26551AF}}, // 30 degrees
    {0x1.72d8f9a8323e6p+0,
     {false, 0x3FFE, 0xFE17812D11F45BAC},
     {false, 0x3FFB, 0xF996A2627B169EF8}}, // 83 degrees
    {0x1.893011f31982ep+0,
     {false, 0x3FFE, 0xFFD813C5F82B3569},
     {false, 0x3FFA, 0x8EF2C64FBEE1B8AB}}, // 88 degrees
    {0x1.921fb54442d18p+0,
     {false, 0x3FFF, 0x8000000000000000},
     {false, 0x3FC9, 0x8D313198A2E03707}}, // 90 degrees, pi/2 rounded to a double
    {0x1.921fb54442d18p+1,
     {false, 0x3FCA, 0x8D313198A2E03707},
     {true, 0x3FFF, 0x8000000000000000}}, // 180 degrees, pi rounded to a double
    {0x1.10b52b8a59179p+14,
     {true, 0x3FFE, 0xFC1C5C64088B21AE},
     {false, 0x3FFC, 0xB1D0D3F063321B5F}}, // 1000000 degrees
    {-0x1.10b52b8a59179p+14,
     {false, 0x3FFE, 0xFC1C5C64088B21AE},
     {false, 0x3FFC, 0xB1D0D3F063321B5F}}, // -1000000 degrees
    {0x1p+0, {false, 0x3FFE, 0xD76AA47848677021}, {false, 0x3FFE, 0x8A51407DA8345C92}},
    {0x1.0f0cf064dd592p+73,
     {true, 0x3FFE, 0xDA29D5BB5F9CB87D},
     {false, 0x3FFE, 0x85F167780E479C9A}}, // 1e22
    {-0x1p+100, {false, 0x3FFE, 0xDF476CBD60FAC5F5}, {false, 0x3FFD, 0xFA759FFB371B6697}},
    {0x1.fffffffffffffp+1023,
     {false, 0x3FF7, 0xA297E4C59A74B5B1},
     {true, 0x3FFE, 0xFFFF31767D5BA9E0}}, // the largest double
    // The double closest to a multiple of pi/2: 6381956970095103 2^797, whose
    // cosine is below 2^-61.
    {0x1.6ac5b262ca1ffp+849,
     {false, 0x3FFF, 0x8000000000000000},
     {true, 0x3FC2, 0x8A5739735D1177A3}},
    // The cosine lies just above the midpoint between 1 and the extended value
    // below it, by about 2^-131/24.
    {0x1p-32, {false, 0x3FDF, 0x8000000000000000}, kOne},
};

TEST(SineCosineTest, RecordedCases)
{
    for (const RecordedCase &c : kRecorded) {
        SCOPED_TRACE(DoubleCode(c.x));
        EXPECT_EQ(SineFields(c.x), c.sine);
        EXPECT_EQ(CosineFields(c.x), c.cosine);
    }
}

TEST(SineCosineTest, ResultsAreTheFieldsAsExtendedValues)
{
    EXPECT_EQ(Sine(0x1.921fb54442d18p+0), 1);
    EXPECT_EQ(Cosine(0x1.921fb54442d18p+1), -1);
    EXPECT_EQ(Cosine(0x1p-40), 1);
    EXPECT_EQ(Sine(-0x1p-40), Extended(-0x1p-40));
}

// Below 2^-32 the sine is its argument, exactly, and the cosine 1.
TEST(SineCosineTest, SmallArgumentsAreDecidedDirectly)
{
    const double denormal = std::numeric_limits<double>::denorm_min();
    const struct {
        double x;
        ExtendedFields sine;
    } cases[] = {
        {0.0, {false, 0, 0}},
        {-0.0, {true, 0, 0}},
        {denormal, {false, 0x3FFF - 1074, 0x8000000000000000}},
        {-3 * denormal, {true, 0x3FFF - 1073, 0xC000000000000000}},
        {std::numeric_limits<double>::min(), {false, 0x3FFF - 1022, 0x8000000000000000}},
        {0x1.fffffffffffffp-33, {false, 0x3FFF - 33, 0xFFFFFFFFFFFFF800}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(DoubleCode(c.x));
        EXPECT_EQ(SineFields(c.x), c.sine);
        EXPECT_EQ(CosineFields(c.x), kOne);
    }
}

// What the x87's fsin and fcos give: a NaN quieted, keeping its sign and
// payload; the default NaN, negative, for an infinity.
TEST(SineCosineTest, NaNsAndInfinitiesGiveTheX87Results)
{
    const struct {
        uint64_t x;
        ExtendedFields result;
    } cases[] = {
        {0x7FF8000000000000, {false, 0x7FFF, 0xC000000000000000}},
        {0xFFF8000000000001, {true, 0x7FFF, 0xC000000000000800}},
        {0x7FF0000000000001, {false, 0x7FFF, 0xC000000000000800}}, // signalling
        {0x7FF0000000000000, {true, 0x7FFF, 0xC000000000000000}},
        {0xFFF0000000000000, {true, 0x7FFF, 0xC000000000000000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.x);
        const double x = std::bit_cast<double>(c.x);
        EXPECT_EQ(SineFields(x), c.result);
        EXPECT_EQ(CosineFields(x), c.result);
    }
}

#ifdef QUILLMERE_X87_LONG_DOUBLE
// The x87 unit's own instructions, whatever Extended is.
TEST(SineCosineTest, NaNsAndInfinitiesGiveWhatThisX87Gives)
{
    for (const uint64_t bits : {0x7FF8000000000000ull, 0xFFF8000000000001ull, 0x7FF0000000000001ull,
                                0x7FF0000000000000ull}) {
        SCOPED_TRACE(testing::Message() << std::hex << bits);
        const double x = std::bit_cast<double>(bits);
        long double sine = x;
        long double cosine = x;
        asm("fsin" : "+t"(sine));
        asm("fcos" : "+t"(cosine));
        EXPECT_EQ(SineFields(x), FieldsOf(sine));
        EXPECT_EQ(CosineFields(x), FieldsOf(cosine));
    }
}
#endif

// The evaluation starts with 2 words after the point and doubles them until
// the result is decided; each step that decides must give the same result.
// From 32 words on pi is computed rather than read from the tables.
TEST(SineCosineStepsTest, EveryStepThatDecidesAgrees)
{
    for (const RecordedCase &c : kRecorded) {
        for (const int words : {2, 4, 8, 16, 32, 64}) {
            SCOPED_TRACE(testing::Message() << DoubleCode(c.x) << ", " << words << " words");
            const std::optional<ExtendedFields> sine = SineFieldsIfDecided(c.x, words);
            const std::optional<ExtendedFields> cosine = CosineFieldsIfDecided(c.x, words);
            if (words >= 4) { // enough for all of these
                ASSERT_TRUE(sine && cosine);
            }
            if (sine) {
                EXPECT_EQ(*sine, c.sine);
            }
            if (cosine) {
                EXPECT_EQ(*cosine, c.cosine);
            }
        }
    }
}

// Two words leave these open: the cosine of 2^-32 lies too close to a
// midpoint, and that of 6381956970095103 2^797 is so small that the
// reduction's absolute error is too large for it.
TEST(SineCosineStepsTest, TwoWordsLeaveOpenWhatTheyCannotDecide)
{
    for (const double x : {0x1p-32, 0x1.6ac5b262ca1ffp+849}) {
        SCOPED_TRACE(DoubleCode(x));
        EXPECT_FALSE(CosineFieldsIfDecided(x, 2).has_value());
        EXPECT_TRUE(CosineFieldsIfDecided(x, 4).has_value());
    }
}

} // namespace
