/*
 * Checks the vector helpers, the angle conversions, the projection set-up and the projection of
 * points against exact values, 12-digit tables, bit patterns and a closed form. ViewOf turns two
 * angles in degrees into a coefficient set, which Coefficients flattens into the one array order
 * that the closed form, the bit tables and the index arguments share. Views that must fault go
 * through FaultOf instead, on a set filled beforehand with marker values, so that a test also sees
 * which coefficients were stored before the fault. The right angles have a test of their own,
 * because there rounding decides between an exact zero, a value near 1e-8 and an invalid
 * operation.
 */
#include "core/Axonometry.h"
#include "support/FaultOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <set>

namespace
{

// Column by column: the screen x and y of world X, then of Y, then of Z. ClosedForm, the expected
// bits, QuarterTurnAngle::affected and the skipped index all rely on this order, so a change here
// has to be made in each of them.
std::array<double, 6> Coefficients(const ProjectionCoefficients &m)
{
    return {m.Axo11, m.Axo21, m.Axo12, m.Axo22, m.Axo13, m.Axo23};
}

// Comparing bits is stricter than comparing doubles: it tells -0.0 from 0.0 and sees a difference
// in the last place.
std::array<uint64_t, 6> CoefficientBits(const ProjectionCoefficients &m)
{
    std::array<uint64_t, 6> bits{};
    // The temporary array lives until the end of this statement; the iterators that transform
    // returns are dropped, as one into that array would dangle.
    std::ranges::transform(Coefficients(m), bits.begin(),
                           [](double x) { return std::bit_cast<uint64_t>(x); });
    return bits;
}

// For views that compute without a fault. A test that needs the partly stored set after a fault
// calls ComputeProjectionCoefficients on its own object.
ProjectionCoefficients ViewOf(double alpha, double beta)
{
    ProjectionCoefficients m;
    ComputeProjectionCoefficients(m, alpha, beta);
    return m;
}

// The standard orthographic view: screen right (-sin a, cos a, 0), screen up
// (-sin b cos a, -sin b sin a, cos b).
std::array<double, 6> ClosedForm(double alpha, double beta)
{
    // Plain double arithmetic is enough here: its error is of the order of 1e-16, well inside the
    // 2e-14 the comparisons allow.
    const double a = alpha * (std::numbers::pi / 180);
    const double b = beta * (std::numbers::pi / 180);
    return {-std::sin(a), -std::sin(b) * std::cos(a), std::cos(a), -std::sin(b) * std::sin(a), 0.0,
            std::cos(b)};
}

// The largest absolute difference over the coefficients. The default of -1 equals no index and so
// compares all six; 0 to 5 leaves that one out.
double DeviationFromClosedForm(const ProjectionCoefficients &m, double alpha, double beta,
                               int skipped = -1)
{
    const std::array<double, 6> actual = Coefficients(m);
    const std::array<double, 6> expected = ClosedForm(alpha, beta);
    double deviation = 0;
    for (int i = 0; i < 6; ++i) {
        if (i != skipped)
            deviation = std::max(deviation, std::fabs(actual[i] - expected[i]));
    }
    return deviation;
}

// A value given to 12 significant digits, an exact zero, or one that is nonzero
// but below 1e-16 in magnitude.
struct Rounded {
    // Not explicit, so that the tables can hold plain numbers and kTiny side by side.
    constexpr Rounded(double value, bool tiny = false) : value(value), tiny(tiny) {}
    double value;
    bool tiny;
};
constexpr Rounded kTiny{0, true};

void ExpectMatches(double actual, Rounded expected)
{
    // Tested before the zero case, because kTiny carries the value 0 and would otherwise demand an
    // exact zero.
    if (expected.tiny) {
        EXPECT_NE(actual, 0);
        EXPECT_LT(std::fabs(actual), 1e-16);
    } else if (expected.value == 0) {
        EXPECT_EQ(actual, 0);
    } else {
        // For 0.342020143326 the logarithm's floor is -1, so the tolerance is 0.5 * 10^-12; for
        // 89.6508716190 it is 1, which gives 0.5 * 10^-10. An expected zero has no logarithm to
        // use and is handled above.
        const double halfUnitOf12thDigit =
            0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(expected.value))) - 11);
        EXPECT_NEAR(actual, expected.value, halfUnitOf12thDigit);
    }
}

TEST(VectorRoutinesTest, KeepIntermediatesExtended)
{
    // The difference is the second point minus the first; in the next line it would be 2e308,
    // above the double limit of about 1.8e308.
    EXPECT_EQ(VecDiff({1, 2, 3}, {4, 6, 8}), (Point3D{3, 4, 5}));
    EXPECT_EQ(FaultOf([] { VecDiff({-1e308, 0, 0}, {1e308, 0, 0}); }), FloatFault::Overflow);
    // The products would overflow in double.
    EXPECT_EQ(Dot({1e300, 1e300, 1}, {1e10, -1e10, 5}), 5);
    // The squares add up to 25 * 2^1200, beyond the double exponent range, yet the root 5 * 2^600
    // fits and is exact.
    EXPECT_EQ(Norm({0x3p600, 0x4p600, 0}), 0x5p600);
}

// Every stored result is checked, over the whole double range: beyond it
// an overflow, a NaN an invalid operation.
TEST(VectorRoutinesTest, StoredResultsBeyondTheDoubleRangeFault)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const ProjectionCoefficients start = ViewOf(20, 30);
    const struct {
        const char *name;
        // The lambdas capture nothing and so convert to a plain function pointer; the view reaches
        // them as an argument, which only the ProjectPoint cases use.
        void (*operation)(const ProjectionCoefficients &);
        FloatFault fault;
    } cases[] = {
        {"VecDiff y",
         [](const ProjectionCoefficients &) {
             VecDiff({0, -kMax, 0}, {0, kMax, 0});
         },
         FloatFault::Overflow},
        {"VecDiff z",
         [](const ProjectionCoefficients &) {
             VecDiff({0, 0, kMax}, {0, 0, -kMax});
         },
         FloatFault::Overflow},
        {"Dot",
         [](const ProjectionCoefficients &) {
             Dot({1e200, 0, 0}, {1e200, 0, 0});
         },
         FloatFault::Overflow},
        {"Dot of z",
         [](const ProjectionCoefficients &) {
             Dot({0, 0, -1e300}, {0, 0, 1e10});
         },
         FloatFault::Overflow},
        {"Dot of NaN",
         [](const ProjectionCoefficients &) {
             Dot({kNaN, 0, 0}, {1, 0, 0});
         },
         FloatFault::InvalidOperation},
        {"Norm",
         [](const ProjectionCoefficients &) {
             Norm({kMax, kMax, 0});
         },
         FloatFault::Overflow},
        {"Norm of NaN",
         [](const ProjectionCoefficients &) {
             Norm({0, 0, kNaN});
         },
         FloatFault::InvalidOperation},
        {"ProjectPoint x",
         [](const ProjectionCoefficients &m) {
             // At alpha 20, beta 30, x is (-0.342 - 0.940) * kMax, about -1.28 kMax, while y stays
             // near -0.30 kMax: x alone overflows.
             ProjectPoint(m, {kMax, -kMax, 0});
         },
         FloatFault::Overflow},
        {"ProjectPoint y",
         [](const ProjectionCoefficients &m) {
             // Here y is (0.470 + 0.866) * kMax, about 1.34 kMax, and x only 0.34 kMax, so the
             // fault comes from y.
             ProjectPoint(m, {-kMax, 0, kMax});
         },
         FloatFault::Overflow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FaultOf([&] { c.operation(start); }), c.fault);
    }
    // Just inside: the sums of squares beyond the range stay extended.
    EXPECT_EQ(Norm({kMax, 0, 0}), kMax);
    // Scaling by a power of two is exact, so the expected value is the correctly rounded root of 3
    // with another exponent, and equality can be asked for.
    EXPECT_EQ(Norm({0x1p1000, 0x1p1000, 0x1p1000}), std::sqrt(3.0) * 0x1p1000);
}

// The angles as the view set-up takes them, over every double: the stored
// result of a reduction or conversion is checked too.
TEST(AngleConversionsTest, CheckTheirStoredResults)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ReduceHorizontalAngle(90), 90);
    // 180 loses 90 and 270.5 loses 180. The reduction is a single subtraction and no modulo: 1000
    // becomes 820, and negative angles stay as they are.
    EXPECT_EQ(ReduceHorizontalAngle(180), 90);
    EXPECT_EQ(ReduceHorizontalAngle(270.5), 90.5);
    EXPECT_EQ(ReduceHorizontalAngle(1000), 820);
    EXPECT_EQ(ReduceHorizontalAngle(-1000), -1000);
    EXPECT_EQ(FaultOf([] { ReduceHorizontalAngle(kInfinity); }), FloatFault::Overflow);
    EXPECT_EQ(ReduceHorizontalAngle(-kInfinity), -kInfinity); // nothing taken off
    // A NaN comes back without a fault, and needs isnan because it equals nothing, itself
    // included.
    EXPECT_TRUE(std::isnan(ReduceHorizontalAngle(kNaN)));
    EXPECT_EQ(FaultOf([] { DegreesToRadians(kInfinity); }), FloatFault::Overflow);
    EXPECT_EQ(FaultOf([] { DegreesToRadians(-kInfinity); }), FloatFault::Overflow);
    EXPECT_EQ(FaultOf([] { DegreesToRadians(kNaN); }), FloatFault::InvalidOperation);
    EXPECT_EQ(DegreesToRadians(180), 0x1.921fb54442d18p+1);
    // The largest double times pi / 180 is about 3.14e306, so a finite angle must convert without
    // overflow.
    EXPECT_LT(DegreesToRadians(std::numeric_limits<double>::max()), 3.2e306);
}

// Round and right angles to 12 digits. An exact 0 and kTiny are kept apart: at alpha 90 Axo12 is
// exactly zero, whereas Axo21 keeps a residue below 1e-16. At beta 90 Axo23 is about 6.12e-17, as
// the double nearest to pi / 2 is not pi / 2 itself.
TEST(ComputeProjectionCoefficientsTest, CoefficientTable)
{
    struct Case {
        double alpha, beta;
        Rounded axo11, axo21, axo12, axo22, axo13, axo23;
    };
    const Case cases[] = {
        {20, 30, -0.342020143326, -0.469846310393, 0.939692620786, -0.171010071663, 0,
         0.866025403784},
        {45, 45, -0.707106781187, -0.5, 0.707106781187, -0.5, 0, 0.707106781187},
        {90, 45, -1, kTiny, 0, -0.707106781187, 0, 0.707106781187},
        {120, 30, -0.866025403784, 0.25, -0.5, -0.433012701892, 0, 0.866025403784},
        {180, 20, 0, 0.342020143326, -1, kTiny, 0, 0.939692620786},
        {270, 20, 1, kTiny, 0, 0.342020143326, 0, 0.939692620786},
        {300, 30, 0.866025403784, -0.25, 0.5, 0.433012701892, 0, 0.866025403784},
        {360, 20, 0, -0.342020143326, 1, kTiny, 0, 0.939692620786},
        {20, 90, -0.342020143326, -0.939692620786, 0.939692620786, -0.342020143326, 0,
         6.12323399574e-17},
        {400, 20, 0.642787609687, -0.262002630229, 0.766044443119, 0.219846310393, 0,
         0.939692620786},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << ", beta " << c.beta);
        const ProjectionCoefficients m = ViewOf(c.alpha, c.beta);
        ExpectMatches(m.Axo11, c.axo11);
        ExpectMatches(m.Axo21, c.axo21);
        ExpectMatches(m.Axo12, c.axo12);
        ExpectMatches(m.Axo22, c.axo22);
        ExpectMatches(m.Axo13, c.axo13);
        ExpectMatches(m.Axo23, c.axo23);
    }
}

// Reference bits from a separate model of the construction that rounds every
// step to a 64-bit significand; it gives the same bits with correctly rounded
// sine and cosine. Each pair catches a store point or an operation order that
// the 12-digit values cannot see.
TEST(ComputeProjectionCoefficientsTest, ExactToTheLastBit)
{
    struct Case {
        double view[2];
        std::array<uint64_t, 6> bits;
    };
    // At alpha 300, Axo12 is 0x3fe0000000000001, one unit in the last place above 0.5, or about
    // 1.1e-16 too much; the 12-digit table accepts that as 0.5. The plain 0 for Axo13 demands a
    // positive zero.
    const Case cases[] = {
        {{20, 30},
         {0xbfd5e3a8748a0bf3, 0xbfde11f642522d1e, 0x3fee11f642522d1c, 0xbfc5e3a8748a0bf5, 0,
          0x3febb67ae8584caa}},
        {{1, 54},
         {0xbf91df0b2b89db7b, 0xbfe9e27533dc00ad, 0x3feffec097f5af8a, 0xbf8cea937b2ea7b6, 0,
          0x3fe2cf2304755a5e}},
        {{8, 77},
         {0xbfc1d06c968d9e26, 0xbfeee05be18be6d3, 0x3fefb046a9309479, 0xbfc15b8a719e32fc, 0,
          0x3fcccb3236cdc672}},
        {{34, 43},
         {0xbfe1e4e88411fd13, 0xbfe217c67d9c4df7, 0x3fea8779cda8eea6, 0xbfd86858067c72c0, 0,
          0x3fe7673fe0c86982}},
        {{300, 36},
         {0x3febb67ae8584ca9, 0xbfd2cf2304755a5e, 0x3fe0000000000001, 0x3fe04a07e133853f, 0,
          0x3fe9e3779b97f4a8}},
    };
    for (const Case &c : cases) {
        const auto [alpha, beta] = c.view;
        SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", beta " << beta);
        EXPECT_EQ(CoefficientBits(ViewOf(alpha, beta)), c.bits);
    }
}

// One degree either side of 180, Axo11 must change sign while Axo12 stays near -1, although the
// reduction takes off different amounts along the circle.
TEST(ComputeProjectionCoefficientsTest, TurnsContinuouslyThroughHalfTurn)
{
    struct Case {
        double alpha;
        Rounded axo11, axo12;
    };
    const Case cases[] = {
        {179, -0.0174524064373, -0.999847695156},
        {181, 0.0174524064373, -0.999847695156},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha);
        const ProjectionCoefficients m = ViewOf(c.alpha, 20);
        ExpectMatches(m.Axo11, c.axo11);
        ExpectMatches(m.Axo12, c.axo12);
    }
}

TEST(ComputeProjectionCoefficientsTest, ZeroAngleDividesByZeroBeforeStoringAnything)
{
    // Six different values, so that a store into any coefficient shows in the comparison after the
    // fault.
    const ProjectionCoefficients previous{1, 2, 3, 4, 5, 6};
    const struct {
        double alpha, beta;
    } views[] = {{0, 30}, {20, 0}};
    for (const auto &view : views) {
        SCOPED_TRACE(testing::Message() << "alpha " << view.alpha << ", beta " << view.beta);
        ProjectionCoefficients m = previous;
        EXPECT_EQ(FaultOf([&] { ComputeProjectionCoefficients(m, view.alpha, view.beta); }),
                  FloatFault::DivisionByZero);
        EXPECT_EQ(m, previous);
    }
}

// At a reduced angle of 90 (alpha = 90, 180, 270) D.x is of the order of 1e-16
// and c2 lies within 1e-32 of -1; at one of 180 (alpha = 360) the same holds
// for D.y and c1. Rounding alone, decided by beta, makes that cosine a double.
enum class NearMinusOne { Below, HalfUlpAbove, UlpAbove, Exact };

// Lists the whole degrees of beta, 1 to 179, by how the cosine rounds; the same lists serve all
// four right angles of alpha. A change in the order or precision of the construction's steps can
// move a beta from one list to another.
NearMinusOne CosineNearMinusOneAt(int beta)
{
    static const std::set<int> below = {14, 24,  30,  36,  41,  49,  54,  63,  66,  75,
                                        77, 104, 115, 117, 124, 136, 139, 143, 152, 166};
    static const std::set<int> halfUlpAbove = {
        3,   4,   11,  19,  22,  27,  34,  40,  61,  67,  79,  83,  86,  101, 106, 112,
        113, 118, 123, 126, 127, 131, 134, 137, 138, 145, 146, 153, 159, 163, 169, 173};
    if (below.contains(beta))
        return NearMinusOne::Below;
    if (halfUlpAbove.contains(beta))
        return NearMinusOne::HalfUlpAbove;
    return beta == 109 ? NearMinusOne::UlpAbove : NearMinusOne::Exact;
}

// sqrt(1 - c * c) for such a cosine c: 0, 2^-26 or 2^-25.5; the square root of
// a negative number for the one below -1.
double SineOfNearlyStraightAngle(NearMinusOne cosine)
{
    switch (cosine) {
    case NearMinusOne::HalfUlpAbove:
        // With c = -(1 - 2^-53), 1 - c * c is about 2^-52, whose root is 2^-26.
        return 0x1p-26;
    case NearMinusOne::UlpAbove:
        // With c = -(1 - 2^-52), 1 - c * c is about 2^-51.
        return std::sqrt(0x1p-51);
    // Exact gives a true zero. Below does not get here, since the caller deals with it first.
    default:
        return 0;
    }
}

// Ties a right angle to the coefficient that the near-straight cosine ends up in. At alpha 180
// that is Axo11 with its sign turned, although c2 is used for Axo12: restoring the quadrant moves
// it.
struct QuarterTurnAngle {
    double alpha;
    bool c1NearMinusOne; // else c2
    int affected;        // index into Coefficients() of the coefficient built from it
    double sign;
};

void ExpectInvalidWithEarlierCoefficientsStored(const QuarterTurnAngle &angle, double beta)
{
    // No coefficient of a view exceeds 1 in magnitude beyond rounding, so a 7 that is left means
    // not stored.
    const ProjectionCoefficients previous{7, 7, 7, 7, 7, 7};
    ProjectionCoefficients m = previous;
    EXPECT_EQ(FaultOf([&] { ComputeProjectionCoefficients(m, angle.alpha, beta); }),
              FloatFault::InvalidOperation);
    // c1 fails at Axo11, the first coefficient; c2 at Axo12, after Axo11 and
    // Axo21 are stored as they are before the quadrant is restored.
    const std::array<double, 6> expected =
        angle.c1NearMinusOne ? Coefficients(previous) : std::array<double, 6>{-1, 0, 7, 7, 7, 7};
    const std::array<double, 6> actual = Coefficients(m);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(actual[i], expected[i], 2e-14) << "coefficient " << i;
}

TEST(ComputeProjectionCoefficientsTest, QuarterTurnAnglesFollowTheRoundingOfTheCosine)
{
    const QuarterTurnAngle angles[] = {
        {90, false, 2, 1}, {180, false, 0, -1}, {270, false, 2, 1}, {360, true, 0, 1}};
    for (const QuarterTurnAngle &angle : angles) {
        for (int beta = 1; beta <= 179; ++beta) {
            SCOPED_TRACE(testing::Message() << "alpha " << angle.alpha << ", beta " << beta);
            const NearMinusOne cosine = CosineNearMinusOneAt(beta);
            // Has to come before ViewOf, which would fault for these betas.
            if (cosine == NearMinusOne::Below) {
                ExpectInvalidWithEarlierCoefficientsStored(angle, beta);
                continue;
            }
            const ProjectionCoefficients m = ViewOf(angle.alpha, beta);
            const double affected = Coefficients(m)[angle.affected];
            // The factor, c3 or c4, is the foreshortening of an axis in the
            // picture plane, sin(beta) at these angles.
            const double expected = angle.sign * SineOfNearlyStraightAngle(cosine) *
                                    std::sin(beta * std::numbers::pi / 180);
            // When the cosine is exactly -1 the coefficient is exactly zero. Otherwise it is
            // small, at alpha 90 and beta 3 about 1.49e-8 * 0.0523 = 7.8e-10, so the tolerance is
            // relative; an absolute 2e-14 would check few of its digits.
            if (expected == 0)
                EXPECT_EQ(affected, 0);
            else
                EXPECT_NEAR(affected, expected, std::fabs(expected) * 1e-13);
            // The affected coefficient is left out because it can be up to about 2e-8 away from
            // the closed form; the other five must still agree.
            EXPECT_LE(DeviationFromClosedForm(m, angle.alpha, beta, angle.affected), 2e-14);
        }
    }
}

TEST(ComputeProjectionCoefficientsTest, MatchesTheClosedFormAllRoundTheCircle)
{
    for (int alpha = 1; alpha < 360; ++alpha) {
        // The right angles follow the rounding of the cosine and are covered by the test above;
        // beta starts at 1 because 0 divides by zero.
        if (alpha % 90 == 0)
            continue;
        for (int beta = 1; beta < 180; ++beta) {
            ProjectionCoefficients m;
            EXPECT_NO_THROW(ComputeProjectionCoefficients(m, alpha, beta)) << alpha << ", " << beta;
            EXPECT_LE(DeviationFromClosedForm(m, alpha, beta), 2e-14) << alpha << ", " << beta;
        }
    }
}

TEST(ComputeProjectionCoefficientsTest, AnglesOutsideTheCircleFollowTheAbsoluteValues)
{
    EXPECT_EQ(CoefficientBits(ViewOf(-30, 20)), CoefficientBits(ViewOf(30, 20)));
    EXPECT_EQ(CoefficientBits(ViewOf(20, -30)), CoefficientBits(ViewOf(20, 30)));
    // A full turn is not taken off: 400 gives the view of 320, not of 40. Axo11 is +0.643 there,
    // where 40 would give -0.643.
    EXPECT_LE(DeviationFromClosedForm(ViewOf(400, 20), 320, 20), 2e-14);
}

TEST(ProjectPointTest, StartView)
{
    const ProjectionCoefficients m = ViewOf(20, 30);
    struct Case {
        Point3D world;
        Rounded x, y;
    };
    // The last point gives x = 150 * 0.342 - 150 * 0.940 = -89.65 and y = 150 * 0.470 + 150 *
    // 0.171 - 100 * 0.866 = 9.53.
    const Case cases[] = {
        {{1, 0, 0}, -0.342020143326, -0.469846310393},
        {{0, 0, 1}, 0, 0.866025403784},
        {{-150, -150, -100}, -89.6508716190, 9.52591692992},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
        const PlanePoint plane = ProjectPoint(m, c.world);
        ExpectMatches(plane.x, c.x);
        ExpectMatches(plane.y, c.y);
    }
    // A unit vector picks out one column, and the zero terms add nothing, so the result equals the
    // stored coefficients exactly.
    EXPECT_EQ(ProjectPoint(m, {1, 0, 0}), (PlanePoint{m.Axo11, m.Axo21}));
}

} // namespace
