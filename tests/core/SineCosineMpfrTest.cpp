// The sine and cosine against MPFR's: around the arguments decided directly,
// at the doubles closest to multiples of pi/2 of every binade, and in three
// sweeps split into shards that run side by side: every argument the view
// set-up makes from whole angles up to a million degrees, random doubles over
// the whole range, and the doubles next to multiples of pi/4.
//
// The sweeps check one in QUILLMERE_SWEEP_STRIDE of their arguments: 1 in the
// normal build, more where every test runs slower.

#include "core/Axonometry.h"
#include "support/MpfrReference.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace
{

constexpr int kStride = QUILLMERE_SWEEP_STRIDE;

TEST(SineCosineMpfrTest, ArgumentsAroundTheDirectlyDecidedOnes)
{
    const double denormal = std::numeric_limits<double>::denorm_min();
    MpfrComparison comparison;
    for (const double x :
         {denormal, 0x1.fffffffffffffp-1023, std::numeric_limits<double>::min(), 1e-300, 0x1p-33,
          0x1.fffffffffffffp-33, 0x1p-32, 0x1.0000000000001p-32, 0x1p-31, 1e-5, 0.5}) {
        comparison.CheckBoth(x);
        comparison.CheckBoth(-x);
    }
}

// The continued fraction of b = 2^(e + 1) / pi gives, among the multiples
// q b with q < 2^53, those closest to whole numbers: its convergents p/q. So
// q 2^e, a double, comes closer to the multiple p pi/2 than any other double
// m 2^e with m below the next convergent's denominator. The deepest
// cancellation in the reduction happens at these arguments.
class ClosestToHalfPiMultiples
{
public:
    ClosestToHalfPiMultiples()
    {
        mpfr_init2(pi_, kPrecision);
        mpfr_init2(scaled_, kPrecision);
        mpz_inits(numerator_, denominator_, quotient_, remainder_, p_, q_, previousP_, previousQ_,
                  next_, nullptr);
        mpfr_const_pi(pi_, MPFR_RNDN);
    }

    ~ClosestToHalfPiMultiples()
    {
        mpfr_clears(pi_, scaled_, nullptr);
        mpz_clears(numerator_, denominator_, quotient_, remainder_, p_, q_, previousP_, previousQ_,
                   next_, nullptr);
    }

    // Calls found(q, e, p) for each convergent p/q of 2^(e + 1)/pi with
    // 1 <= p and q < 2^53, from 512 bits of it after the point.
    template <typename Found> void ForExponent(int e, Found found)
    {
        mpfr_set_ui_2exp(scaled_, 1, e + 1 + kFractionBits, MPFR_RNDN);
        mpfr_div(scaled_, scaled_, pi_, MPFR_RNDN);
        mpfr_get_z(numerator_, scaled_, MPFR_RNDD);
        mpz_set_ui(denominator_, 1);
        mpz_mul_2exp(denominator_, denominator_, kFractionBits);
        mpz_set_ui(p_, 1); // p(-1) = 1, q(-1) = 0; p(-2) = 0, q(-2) = 1
        mpz_set_ui(q_, 0);
        mpz_set_ui(previousP_, 0);
        mpz_set_ui(previousQ_, 1);
        while (mpz_sgn(denominator_) != 0) {
            mpz_fdiv_qr(quotient_, remainder_, numerator_, denominator_);
            mpz_swap(numerator_, denominator_);
            mpz_swap(denominator_, remainder_);
            Advance(p_, previousP_);
            Advance(q_, previousQ_);
            if (mpz_sizeinbase(q_, 2) > 53)
                return;
            if (mpz_sgn(p_) > 0)
                found(mpz_get_d(q_), e, p_);
        }
    }

    // |q 2^e 2/pi - p|, as a double.
    double Distance(double q, int e, const mpz_t p)
    {
        mpfr_set_ui_2exp(scaled_, 1, e + 1, MPFR_RNDN);
        mpfr_div(scaled_, scaled_, pi_, MPFR_RNDN);
        mpfr_mul_d(scaled_, scaled_, q, MPFR_RNDN);
        mpfr_sub_z(scaled_, scaled_, p, MPFR_RNDN);
        return std::fabs(mpfr_get_d(scaled_, MPFR_RNDN));
    }

private:
    static constexpr int kFractionBits = 512;
    static constexpr int kPrecision = 1024 + 2 * kFractionBits;

    // value(n) = quotient value(n-1) + value(n-2)
    void Advance(mpz_t value, mpz_t previous)
    {
        mpz_mul(next_, quotient_, value);
        mpz_add(next_, next_, previous);
        mpz_swap(previous, value);
        mpz_swap(value, next_);
    }

    mpfr_t pi_, scaled_;
    mpz_t numerator_, denominator_, quotient_, remainder_, p_, q_, previousP_, previousQ_, next_;
};

// Every convergent of every binade from the one holding pi/4 up, with the
// doubles on either side, both signs: the last one, the closest double of its
// binade, always; of the others one in QUILLMERE_SWEEP_STRIDE.
TEST(SineCosineMpfrTest, DoublesClosestToMultiplesOfHalfPiInEveryBinade)
{
    ClosestToHalfPiMultiples search;
    std::set<double> arguments;
    double closest = 1;
    double closestDistance = 1;
    for (int e = -53; e <= 971; ++e) {
        std::vector<double> convergents;
        search.ForExponent(e, [&](double q, int exponent, const mpz_t p) {
            const double x = std::ldexp(q, exponent);
            convergents.push_back(x);
            const double distance = search.Distance(q, exponent, p);
            if (distance < closestDistance) {
                closestDistance = distance;
                closest = x;
            }
        });
        for (size_t i = 0; i < convergents.size(); ++i) {
            const double x = convergents[i];
            if (i + 1 == convergents.size() || i % kStride == 0)
                arguments.insert({x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)});
        }
    }
    // The search finds the closest double published (J.-M. Muller, Elementary
    // Functions, on range reduction): 2^-61.5 from a multiple of pi/2 in units
    // of pi/2.
    EXPECT_EQ(closest, 6381956970095103 * 0x1p797);
    EXPECT_LT(closestDistance, 0x1p-61);

    MpfrComparison comparison;
    for (const double x : arguments) {
        comparison.CheckBoth(x);
        comparison.CheckBoth(-x);
    }
}

constexpr int kShards = 8;

// Whole angles from -10^6 to 10^6 degrees, dealt out to the shards in turn.
class ViewAngleSweep : public testing::TestWithParam<int>
{
};

// The vertical angle is turned into radians as it is; the horizontal one
// first loses up to two quarter turns. Where that leaves the angle as it was,
// both give the same argument, checked once.
TEST_P(ViewAngleSweep, AgreesWithMpfr)
{
    constexpr int kLimit = 1000000;
    MpfrComparison comparison;
    for (int degrees = -kLimit + GetParam() * kStride; degrees <= kLimit;
         degrees += kShards * kStride) {
        const double vertical = DegreesToRadians(degrees);
        const double horizontal = DegreesToRadians(ReduceHorizontalAngle(degrees));
        comparison.CheckBoth(vertical);
        if (horizontal != vertical)
            comparison.CheckBoth(horizontal);
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, ViewAngleSweep, testing::Range(0, kShards));

// 10^7 doubles in all: sign, biased exponent (0 for the subnormals, up to the
// largest finite) and fraction drawn uniformly, seeded by the shard.
class RandomDoubleSweep : public testing::TestWithParam<int>
{
};

TEST_P(RandomDoubleSweep, AgreesWithMpfr)
{
    constexpr int kPerShard = 10000000 / kShards;
    std::mt19937_64 random(20240601 + GetParam());
    MpfrComparison comparison;
    for (int i = 0; i < kPerShard / kStride; ++i) {
        const uint64_t bits = random();
        const uint64_t biasedExponent = (bits >> 52) % 0x7FF; // never 0x7FF
        const uint64_t fraction = random() & ((uint64_t{1} << 52) - 1);
        comparison.CheckBoth(
            std::bit_cast<double>((bits & uint64_t{1} << 63) | biasedExponent << 52 | fraction));
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, RandomDoubleSweep, testing::Range(0, kShards));

// The double nearest k pi/4 and its two neighbours for k = 1 .. 400000: the
// multiples of pi/2 (even k), where the reduced argument cancels, and the odd
// multiples, where it changes quadrant.
constexpr int kQuarterPiShards = 4;

class QuarterPiMultipleSweep : public testing::TestWithParam<int>
{
};

TEST_P(QuarterPiMultipleSweep, AgreesWithMpfr)
{
    constexpr int kMultiples = 400000;
    constexpr int kPerShard = kMultiples / kQuarterPiShards;
    mpfr_t quarterPi, multiple;
    mpfr_inits2(256, quarterPi, multiple, nullptr);
    mpfr_const_pi(quarterPi, MPFR_RNDN);
    mpfr_div_2ui(quarterPi, quarterPi, 2, MPFR_RNDN);
    MpfrComparison comparison;
    for (int k = 1 + GetParam() * kPerShard; k <= (GetParam() + 1) * kPerShard; k += kStride) {
        mpfr_mul_ui(multiple, quarterPi, k, MPFR_RNDN);
        const double nearest = mpfr_get_d(multiple, MPFR_RNDN);
        for (const double x :
             {std::nextafter(nearest, 0.0), nearest, std::nextafter(nearest, HUGE_VAL)})
            comparison.CheckBoth(x);
    }
    mpfr_clears(quarterPi, multiple, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shard, QuarterPiMultipleSweep, testing::Range(0, kQuarterPiShards));

} // namespace
