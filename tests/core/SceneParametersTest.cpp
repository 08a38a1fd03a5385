/*
 * Checks how ReadParameters turns the entries, edges as texts and angles and weights as integers,
 * into the doubles of a scene. The tests start from default entries and change only the fields
 * they are about, so what is left alone keeps its stored value. Weights get the closest look,
 * compared exactly with the quotient by 100.0, from single values up to a sweep over the 32-bit
 * range.
 */
#include "core/SceneParameters.h"

#include "support/FaultOf.h"
#include "support/SweepStride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

TEST(ReadParametersTest, StoredEntriesGiveTheDefaultScene)
{
    const SceneParameters scene = ReadParameters(ParameterEntries{});
    EXPECT_EQ(scene.X1, -300);
    EXPECT_EQ(scene.X2, 300);
    EXPECT_EQ(scene.Y1, -300);
    EXPECT_EQ(scene.Alpha, 20);
    EXPECT_EQ(scene.Beta, 30);
    for (const auto &row : scene.Model.weights)
        for (double weight : row)
            EXPECT_EQ(weight, 1);
    EXPECT_EQ(scene.Model.net, kControlNet);
}

TEST(ReadParametersTest, EdgesAreDecimalTextsAndAnglesTheValuesUnchanged)
{
    // A leading space, a missing digit before the point and trailing letters are all accepted:
    // "12abc" reads as 12. The angles are not brought into any range here.
    const SceneParameters scene = ReadParameters(
        {.X1 = " .5", .X2 = "1.5E2", .Y1 = "12abc", .Alpha = 0, .Beta = -2147483647 - 1});
    EXPECT_EQ(scene.X1, 0.5);
    EXPECT_EQ(scene.X2, 150);
    EXPECT_EQ(scene.Y1, 12);
    EXPECT_EQ(scene.Alpha, 0);
    EXPECT_EQ(scene.Beta, -2147483648.0);
}

// The double nearest to value / 100, which a double 0.01 misses for 62 of
// the panel's values (35, 41 and 47 among them).
TEST(ReadParametersTest, WeightsAreTheEntriesOverAHundred)
{
    for (int32_t value : {0, 1, 35, 41, 47, 100, 499, 500, -50, 900, 2147483647}) {
        ParameterEntries entries;
        entries.Weights[2][1] = value;
        const SceneParameters scene = ReadParameters(entries);
        // Both operands are exact as doubles, so the division rounds just once and its result is
        // the nearest double.
        EXPECT_EQ(scene.Model.weights[2][1], double(value) / 100.0) << value;
        // The mirrored place must stay 1, which shows that row and column are not swapped.
        EXPECT_EQ(scene.Model.weights[1][2], 1) << value;
    }
    for (int32_t value = 0; value <= 500; ++value) {
        ParameterEntries entries;
        entries.Weights[0][0] = value;
        ASSERT_EQ(ReadParameters(entries).Model.weights[0][0], double(value) / 100.0) << value;
    }
}

// Over every value a weight can be given (the command line takes any 32-bit
// integer): the ends of the range, next to multiples of 100 and powers of
// two, and random ones.
TEST(ReadParametersTest, EveryEntryGivesTheDoubleNearestToItOverAHundred)
{
    std::vector<int32_t> values = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1,
                                   -1,        -100,          -101,      -99};
    // Stops at 2^30, since 2^31 does not fit an int32_t.
    for (int shift = 0; shift < 31; ++shift) {
        const int32_t power = int32_t{1} << shift;
        for (const int32_t value : {power, power - 1, -power, -power + 1})
            values.push_back(value);
    }
    std::mt19937 random(20241231);
    for (int n = 0; n < 16 * 200000 / kSweepStride; ++n) {
        const int32_t value = static_cast<int32_t>(random());
        values.push_back(value);
        // The multiple of 100 towards zero, or a neighbour of it: 250 gives 199, 200 or 201.
        values.push_back(value / 100 * 100 + static_cast<int32_t>(random() % 3) - 1);
    }
    // Sixteen values go through each reading, one per weight: the seventh of a batch, offset 6,
    // lands in row 1, column 2. A last batch that is shorter leaves the other weights as stored,
    // and they are not compared.
    for (size_t first = 0; first < values.size(); first += 16) {
        ParameterEntries entries;
        for (size_t k = first; k < std::min(first + 16, values.size()); ++k)
            entries.Weights[(k - first) / 4][(k - first) % 4] = values[k];
        const SceneParameters scene = ReadParameters(entries);
        for (size_t k = first; k < std::min(first + 16, values.size()); ++k)
            ASSERT_EQ(scene.Model.weights[(k - first) / 4][(k - first) % 4],
                      static_cast<double>(values[k]) / 100.0)
                << values[k];
    }
}

TEST(ReadParametersTest, AnEdgeBeyondTheDoublesOverflows)
{
    // One text is far out of range, the other just past the largest double, about 1.798e308, on
    // the negative side.
    for (const char *text : {"1e400", "-1.8e308"}) {
        EXPECT_EQ(FaultOf([&] { ReadParameters({.X2 = text}); }), FloatFault::Overflow) << text;
    }
}

} // namespace
