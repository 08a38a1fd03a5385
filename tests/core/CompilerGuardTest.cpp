// GCC 12.2 at -O2 miscompiles the loop below unless the build turns off
// -fipa-modref and -fipa-pure-const (see the root CMakeLists.txt). Built with
// the options the surface evaluation gets, this fails as soon as the
// work-around goes.
//
// The fill reads two arrays that advance at different strides (a row of four
// doubles, 32 bytes, and one double, 8 bytes). Induction-variable optimisation
// addresses one of them as "null plus an index that holds the real pointer";
// GCC 12's local-pure-const and modref passes take that load for an access
// through a null pointer and stop reading the block there ("NULL memory
// access; terminating BB"), never see the store after it, and record Fill as
// pure. Sum, compiled later in this file, then drops the calls.

#include <gtest/gtest.h>

#include <array>

namespace
{

struct Tables {
    static constexpr int kRows = 16;
    double rows[kRows][4];
    double weights[kRows];
    double filled[kRows];
    int count;
};

__attribute__((noinline)) void Fill(Tables &t, int column)
{
    for (int b = 0; b < t.count; ++b)
        t.filled[b] = t.rows[b][column] * t.weights[b];
}

// Fills each column in turn and sums what the fill left.
__attribute__((noinline)) std::array<double, 4> SumOfEachColumn(Tables &t)
{
    std::array<double, 4> sums{};
    for (int column = 0; column < 4; ++column) {
        Fill(t, column);
        for (int b = 0; b < t.count; ++b)
            sums[column] += t.filled[b];
    }
    return sums;
}

TEST(CompilerGuardTest, CallsOfAFillThroughTwoStridesAreKept)
{
    Tables t{};
    t.count = Tables::kRows;
    for (int b = 0; b < t.count; ++b) {
        t.weights[b] = b + 1;
        for (int column = 0; column < 4; ++column)
            t.rows[b][column] = column + 1;
    }
    // (column + 1) × (1 + 2 + ... + 16)
    EXPECT_EQ(SumOfEachColumn(t), (std::array<double, 4>{136, 272, 408, 544}));
}

} // namespace
