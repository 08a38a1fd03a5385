#include "core/Surface.h"

#include "core/Extended.h"
#include "support/FaultOf.h"
#include "support/LiteralSurface.h"
#include "support/SameBits.h"
#include "support/SweepStride.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The scene's last sample, one unit in the last place above 1.
constexpr double kJustAboveOne = 1 + 0x1p-52;

SurfaceModel ModelWith(const WeightTable &weights)
{
    return {.weights = weights};
}

WeightTable AllWeights(double value)
{
    WeightTable weights;
    for (auto &row : weights)
        row.fill(value);
    return weights;
}

// What one evaluation gave: a point, or the fault it raised.
struct Outcome {
    std::optional<FloatFault> fault;
    Point3D point;
};

Outcome Capture(const std::function<Point3D()> &evaluate)
{
    try {
        return {std::nullopt, evaluate()};
    } catch (const FloatError &error) {
        return {error.fault(), {}};
    }
}

bool SameOutcome(const Outcome &a, const Outcome &b)
{
    return a.fault == b.fault && SameBits(a.point.x, b.point.x) && SameBits(a.point.y, b.point.y) &&
           SameBits(a.point.z, b.point.z);
}

// A double as C++ source that gives back the same bits.
std::string Code(double value)
{
    if (std::isnan(value))
        return "std::numeric_limits<double>::quiet_NaN()";
    if (std::isinf(value))
        return value > 0 ? "std::numeric_limits<double>::infinity()"
                         : "-std::numeric_limits<double>::infinity()";
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string Describe(const Outcome &outcome)
{
    if (outcome.fault)
        return FloatError(*outcome.fault).what();
    return "{" + Code(outcome.point.x) + ", " + Code(outcome.point.y) + ", " +
           Code(outcome.point.z) + "}";
}

// An outcome that carries a single value in x.
std::string DescribeValue(const Outcome &outcome)
{
    return outcome.fault ? FloatError(*outcome.fault).what() : Code(outcome.point.x);
}

std::string WeightsAsCode(const WeightTable &weights)
{
    std::string code = "const double weights[4][4] = {";
    for (int i = 0; i < 4; ++i) {
        code += i ? ", {" : "{";
        for (int j = 0; j < 4; ++j)
            code += (j ? ", " : "") + Code(weights[i][j]);
        code += "}";
    }
    return code + "};";
}

std::string Reproduction(const WeightTable &weights, double u, double v)
{
    return "\n  " + WeightsAsCode(weights) + "\n  SurfacePoint(ModelWith(weights), " + Code(u) +
           ", " + Code(v) + ");";
}

Outcome LiteralOutcome(const SurfaceModel &model, double u, double v)
{
    return Capture([&] { return literal::SurfacePoint(model, u, v); });
}

Outcome SurfacePointOutcome(const SurfaceModel &model, double u, double v)
{
    return Capture([&] { return SurfacePoint(model, u, v); });
}

Outcome GridOutcome(const SurfaceModel &model, double u, double v)
{
    SurfaceGrid grid;
    grid.Evaluate(model, &u, 1, &v, 1);
    return Capture([&] { return grid.At(0, 0); });
}

// --- The model -------------------------------------------------------------

// The uneven spots of the net, which a symmetric guess would miss.
static_assert(kControlNet[0][2].x == 40 && kControlNet[1][0].y == -30 &&
              kControlNet[1][3].z != kControlNet[1][0].z);

// Every evaluation reads the model it is given, its net included.
TEST(SurfaceModelTest, EvaluationsReadTheModelTheyAreGiven)
{
    SurfaceModel model = ModelWith(AllWeights(1));
    const Point3D centre{-3.75, 7.5, 105.46875};
    EXPECT_EQ(SurfacePoint(model, 0.5, 0.5), centre);
    EXPECT_EQ(RationalBasis(model, 0, 0, 0, 0), 1);
    const double half = 0.5;
    SurfaceGrid grid;
    grid.Evaluate(model, &half, 1, &half, 1);
    EXPECT_EQ(grid.At(0, 0), centre);

    model.net[0][0] = {1, 2, 3};
    EXPECT_EQ(SurfacePoint(model, 0, 0), (Point3D{1, 2, 3}));
}

// --- Known values and faults ----------------------------------------------

TEST(BernsteinTest, ValuesAtTheEndsTheMiddleAndJustBeyondOne)
{
    const struct {
        double t;
        double values[4];
    } cases[] = {
        {0, {1, 0, 0, 0}},
        {1, {0, 0, 0, 1}},
        {0.5, {0.125, 0.375, 0.375, 0.125}},
        // Beyond the patch: negative for k = 0 and 2, above 1 for k = 3.
        {kJustAboveOne,
         {-0x1p-156, 0x1.8000000000002p-103, -0x1.8000000000003p-51, 0x1.0000000000003p+0}},
    };
    for (const auto &c : cases) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(SameBits(Bernstein(k, c.t), c.values[k])) << "k " << k << " t " << c.t;
            EXPECT_TRUE(SameBits(literal::Bernstein(k, c.t), c.values[k]))
                << "k " << k << " t " << c.t;
        }
    }
}

// Outside 0 to 3 the polynomial is 0 for every t, NaN and infinities too:
// not an error, nor any of the four.
TEST(BernsteinTest, OtherIndexesGiveZeroForEveryParameter)
{
    const double parameters[] = {0,     -0.0, 0.5,       1,          kJustAboveOne, -3,
                                 1e200, kNaN, kInfinity, -kInfinity, 0x1p-1074};
    for (const int32_t k : {-1, 4, 5, 100, INT32_MIN, INT32_MAX}) {
        for (const double t : parameters) {
            const auto value = [&](auto bernstein) {
                return Capture([&] { return Point3D{bernstein(k, t)}; });
            };
            EXPECT_TRUE(SameOutcome(value(Bernstein), Outcome{std::nullopt, {0.0, 0, 0}}))
                << "Bernstein(" << k << ", " << Code(t) << ") gave "
                << DescribeValue(value(Bernstein));
            EXPECT_TRUE(SameOutcome(value(literal::Bernstein), Outcome{std::nullopt, {0.0, 0, 0}}))
                << "literal::Bernstein(" << k << ", " << Code(t) << ")";
        }
    }
}

// Over every double, for the four that exist: a NaN is an invalid operation
// and an infinity, or a value whose result leaves the double range, an
// overflow; just inside the range the result is finite.
TEST(BernsteinTest, FaultsAtTheEdgesOfTheDoubleRange)
{
    const FloatFault invalid = FloatFault::InvalidOperation;
    const FloatFault overflow = FloatFault::Overflow;
    // t^3 of the largest double below cbrt(DBL_MAX) stays below DBL_MAX, of
    // the next one rounds beyond it.
    const double cubeRootOfMax = 0x1.428a2f98d728ap+341;
    const double beyond = std::nextafter(cubeRootOfMax, kInfinity);
    const struct {
        double t;
        std::optional<FloatFault> faults[4];
    } cases[] = {
        {kNaN, {invalid, invalid, invalid, invalid}},
        {kInfinity, {overflow, overflow, overflow, overflow}},
        {-kInfinity, {overflow, overflow, overflow, overflow}},
        {cubeRootOfMax, {std::nullopt, overflow, overflow, std::nullopt}},
        {beyond, {overflow, overflow, overflow, overflow}},
        {-beyond, {overflow, overflow, overflow, overflow}},
        {0x1p-1074, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto &c : cases) {
        for (int k = 0; k < 4; ++k) {
            const auto value = [&](auto bernstein) {
                return Capture([&] { return Point3D{bernstein(k, c.t)}; });
            };
            const Outcome outcome = value(Bernstein);
            EXPECT_EQ(outcome.fault, c.faults[k])
                << "Bernstein(" << k << ", " << Code(c.t) << ") gave " << DescribeValue(outcome);
            EXPECT_TRUE(SameOutcome(outcome, value(literal::Bernstein)))
                << "Bernstein(" << k << ", " << Code(c.t) << ") gave " << DescribeValue(outcome)
                << ", the literal formula " << DescribeValue(value(literal::Bernstein));
        }
    }
}

// What a known case must give.
struct Expected {
    enum Kind { Exactly, Near, Finite, Fails } kind;
    Point3D point;
    FloatFault fault;
};

Expected Exactly(Point3D point)
{
    return {Expected::Exactly, point, {}};
}

Expected Near(Point3D point)
{
    return {Expected::Near, point, {}};
}

Expected Finite()
{
    return {Expected::Finite, {}, {}};
}

Expected Fails(FloatFault fault)
{
    return {Expected::Fails, {}, fault};
}

// All weights `others` except the listed ones.
WeightTable With(std::initializer_list<std::pair<std::pair<int, int>, double>> changes,
                 double others = 1)
{
    WeightTable weights = AllWeights(others);
    for (const auto &[index, value] : changes)
        weights[index.first][index.second] = value;
    return weights;
}

void Check(const Outcome &outcome, const Expected &expected)
{
    if (expected.kind == Expected::Fails) {
        EXPECT_EQ(outcome.fault, expected.fault) << Describe(outcome);
        return;
    }
    ASSERT_FALSE(outcome.fault) << Describe(outcome);
    const Point3D &p = outcome.point;
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    if (expected.kind == Expected::Exactly) {
        EXPECT_EQ(p, expected.point) << Describe(outcome);
    }
    if (expected.kind == Expected::Near) {
        EXPECT_NEAR(p.x, expected.point.x, 1e-12);
        EXPECT_NEAR(p.y, expected.point.y, 1e-12);
        EXPECT_NEAR(p.z, expected.point.z, 1e-12);
    }
}

// Each case runs through the literal evaluation, SurfacePoint and a one-point
// grid, so the yardstick of the differential test is pinned down too.
TEST(SurfacePointTest, KnownPointsAndFaults)
{
    const FloatFault invalid = FloatFault::InvalidOperation;
    const FloatFault overflow = FloatFault::Overflow;
    const struct {
        const char *name;
        WeightTable weights;
        double u, v;
        Expected expected;
    } cases[] = {
        // u picks the row and v the column: the corners are the net's.
        {"corner 00", AllWeights(1), 0, 0, Exactly({-150, -150, -100})},
        {"corner 01", AllWeights(1), 0, 1, Exactly({150, -150, -100})},
        {"corner 10", AllWeights(1), 1, 0, Exactly({-150, 150, -200})},
        {"corner 11", AllWeights(1), 1, 1, Exactly({150, 150, -200})},
        {"corner, other weights", With({{{0, 0}, 0.37}, {{1, 2}, -2}}), 0, 0,
         Exactly({-150, -150, -100})},
        {"centre", AllWeights(1), 0.5, 0.5, Exactly({-3.75, 7.5, 105.46875})},
        {"centre pulled to [1][1]", With({{{1, 1}, 2}}), 0.5, 0.5,
         Near({-690.0 / 73, 210.0 / 73, 8100.0 / 73})},
        {"m00 zero at its corner", With({{{0, 0}, 0}}), 0, 0, Fails(invalid)},
        {"m00 zero next to its corner", With({{{0, 0}, 0}}), 0, 0.05, Finite()},
        {"m03 zero at exactly 1", With({{{0, 3}, 0}}), 0, 1, Fails(invalid)},
        {"m03 zero at the last sample", With({{{0, 3}, 0}}), 0, kJustAboveOne, Finite()},
        {"all zero at a corner", AllWeights(0), 0, 0, Fails(invalid)},
        {"all zero inside", AllWeights(0), 0.3, 0.7, Fails(invalid)},
        {"all zero beyond", AllWeights(0), kJustAboveOne, 2, Fails(invalid)},
        // 1/8 - 1/8 cancels exactly while the numerator of [0][0] stays 1/8.
        {"sum cancels inside", With({{{0, 0}, 1}, {{0, 3}, -1}}, 0), 0, 0.5,
         Fails(FloatFault::DivisionByZero)},
        {"sum underflows to zero", AllWeights(0x1p-1074), 0.5, 0.5,
         Fails(FloatFault::DivisionByZero)},
        // Row 0 cancels and m33 leaves a tiny sum: basis [0][0] is 2^1030.
        {"basis overflows", With({{{0, 0}, 1}, {{0, 3}, -1}, {{3, 3}, 0x1p-1030}}, 0), 0.5, 0.5,
         Fails(overflow)},
        // Basis [0][0] is 2^1020, times -150 beyond the double range.
        {"coordinate overflows", With({{{0, 0}, 1}, {{0, 3}, -1}, {{3, 3}, 0x1p-1020}}, 0), 0.5,
         0.5, Fails(overflow)},
        // A cancelling pair and a tiny m33 make two huge basis values whose
        // sum overflows in one coordinate only.
        {"only x overflows", With({{{1, 0}, 1}, {{1, 3}, -1}, {{3, 3}, 0x1p-1015}}, 0), 0.5, 0.5,
         Fails(overflow)},
        {"only y overflows", With({{{0, 1}, 1}, {{3, 1}, -1}, {{3, 3}, 0x1p-1015}}, 0), 0.5, 0.5,
         Fails(overflow)},
        {"only z overflows", With({{{0, 0}, -9}, {{1, 1}, 1}, {{3, 3}, 0x1.8p-1014}}, 0), 0.5, 0.5,
         Fails(overflow)},
        // B_0(u) comes first, then B_0(v).
        {"u not a number", AllWeights(1), kNaN, 1e103, Fails(invalid)},
        {"u too large", AllWeights(1), 1e103, kNaN, Fails(overflow)},
        {"v infinite", AllWeights(1), 0.5, -kInfinity, Fails(overflow)},
    };
    const struct {
        const char *name;
        Outcome (*evaluate)(const SurfaceModel &, double, double);
    } evaluations[] = {
        {"literal", LiteralOutcome},
        {"SurfacePoint", SurfacePointOutcome},
        {"SurfaceGrid", GridOutcome},
    };
    for (const auto &c : cases) {
        for (const auto &evaluation : evaluations) {
            SCOPED_TRACE(std::string(c.name) + " with " + evaluation.name);
            Check(evaluation.evaluate(ModelWith(c.weights), c.u, c.v), c.expected);
        }
    }
}

// A basis value beyond the double range is an overflow of its own, before
// the coordinate it goes into: with a net point at the origin that product
// would be zero times infinity, not a number.
TEST(SurfacePointTest, ABasisBeyondTheRangeOverflowsItself)
{
    // Row 0 cancels and m33 leaves a tiny sum: basis [0][0] is 2^1030.
    SurfaceModel model = ModelWith(With({{{0, 0}, 1}, {{0, 3}, -1}, {{3, 3}, 0x1p-1030}}, 0));
    EXPECT_EQ(FaultOf([&] { RationalBasis(model, 0, 0, 0.5, 0.5); }), FloatFault::Overflow);
    EXPECT_EQ(FaultOf([&] { literal::RationalBasis(model, 0, 0, 0.5, 0.5); }),
              FloatFault::Overflow);
    model.net[0][0] = {0, 0, 0};
    EXPECT_EQ(LiteralOutcome(model, 0.5, 0.5).fault, FloatFault::Overflow);
    EXPECT_EQ(SurfacePointOutcome(model, 0.5, 0.5).fault, FloatFault::Overflow);
    EXPECT_EQ(GridOutcome(model, 0.5, 0.5).fault, FloatFault::Overflow);
}

TEST(SurfacePointTest, ScalingAllWeightsKeepsThePoints)
{
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> spin(1, 500);
    for (int round = 0; round < 20; ++round) {
        WeightTable weights;
        for (auto &row : weights)
            for (double &weight : row)
                weight = spin(random) * 0.01;
        const double u = std::uniform_real_distribution<double>(0, 1)(random);
        const double v = std::uniform_real_distribution<double>(0, 1)(random);
        const Point3D reference = SurfacePoint(ModelWith(weights), u, v);
        // A power of two scales every term and the sum exactly.
        for (double factor : {2.0, 0.01, 3.7, -1.0, -250.0, 0x1p-40}) {
            WeightTable scaled = weights;
            for (auto &row : scaled)
                for (double &weight : row)
                    weight *= factor;
            const Point3D point = SurfacePoint(ModelWith(scaled), u, v);
            SCOPED_TRACE(Reproduction(scaled, u, v));
            const double tolerance = std::exp2(std::ilogb(factor)) == std::fabs(factor) ? 0 : 1e-11;
            EXPECT_NEAR(point.x, reference.x, tolerance);
            EXPECT_NEAR(point.y, reference.y, tolerance);
            EXPECT_NEAR(point.z, reference.z, tolerance);
        }
    }
}

// --- SurfaceGrid's own behaviour -------------------------------------------

TEST(SurfaceGridTest, KeepsTheModelOfEvaluateAndFaultsOnlyInAt)
{
    const std::vector<double> samples = literal::SceneSamples();
    const int count = static_cast<int>(samples.size());
    SurfaceGrid grid;
    SurfaceModel model = ModelWith(AllWeights(0));
    grid.Evaluate(model, samples.data(), count, samples.data(), count);
    model = ModelWith(AllWeights(1));
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b)
            EXPECT_EQ(Capture([&] { return grid.At(a, b); }).fault, FloatFault::InvalidOperation);

    WeightTable weights = AllWeights(1);
    weights[0][0] = 0;
    model = ModelWith(weights);
    const Point3D nextToTheCorner = SurfacePoint(model, samples[0], samples[1]);
    const Point3D farCorner = SurfacePoint(model, samples[count - 1], samples[count - 1]);
    grid.Evaluate(model, samples.data(), count, samples.data(), count);
    model = ModelWith(AllWeights(0));
    EXPECT_EQ(Capture([&] { return grid.At(0, 0); }).fault, FloatFault::InvalidOperation);
    EXPECT_EQ(grid.At(0, 1), nextToTheCorner);
    EXPECT_EQ(grid.At(count - 1, count - 1), farCorner);
}

// --- Bit for bit against the literal evaluation -----------------------------

// Kinds of weight sets that reach every path: the panel's range, zeros,
// sums that vanish at corners and inside, or nearly so, extreme magnitudes.
enum class WeightKind {
    PanelPositive,
    PanelSigned,
    CornerZero,
    Mirrored,
    Vanishing,
    Extreme,
    AllZero
};

const char *Name(WeightKind kind)
{
    switch (kind) {
    case WeightKind::PanelPositive:
        return "PanelPositive";
    case WeightKind::PanelSigned:
        return "PanelSigned";
    case WeightKind::CornerZero:
        return "CornerZero";
    case WeightKind::Mirrored:
        return "Mirrored";
    case WeightKind::Vanishing:
        return "Vanishing";
    case WeightKind::Extreme:
        return "Extreme";
    case WeightKind::AllZero:
        return "AllZero";
    }
    return "?";
}

double PanelWeight(std::mt19937_64 &random, int low)
{
    // A spin value times 0.01, as the panel converts it; a third are zero.
    if (random() % 3 == 0)
        return 0;
    return std::uniform_int_distribution<int>(low, 500)(random) * 0.01;
}

// Weights in quarters whose sum is exactly zero at one of the scene's samples
// (u, v) from {0, 0.25}: there every Bernstein value is a multiple of 1/64, so
// every partial sum is exact, and the weight of a point whose Bernstein
// product is a power of two balances the others.
WeightTable VanishingWeights(std::mt19937_64 &random)
{
    WeightTable weights;
    for (auto &row : weights)
        for (double &weight : row)
            weight = std::uniform_int_distribution<int>(-8, 8)(random) * 0.25;
    const double u = random() % 2 * 0.25;
    const double v = random() % 2 * 0.25;
    const int p = u == 0 ? 0 : 3; // B_0(0) = 1, B_3(0.25) = 1/64
    const int q = v == 0 ? 0 : 3;
    double others = 0;
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l)
            if (k != p || l != q)
                others += literal::Bernstein(k, u) * literal::Bernstein(l, v) * weights[k][l];
    weights[p][q] = -others / (literal::Bernstein(p, u) * literal::Bernstein(q, v));
    return weights;
}

WeightTable RandomWeights(WeightKind kind, std::mt19937_64 &random)
{
    WeightTable weights{};
    switch (kind) {
    case WeightKind::PanelPositive:
        for (auto &row : weights)
            for (double &weight : row)
                weight = PanelWeight(random, 0);
        break;
    case WeightKind::PanelSigned:
        for (auto &row : weights)
            for (double &weight : row)
                weight = PanelWeight(random, -500);
        break;
    case WeightKind::CornerZero:
        for (auto &row : weights)
            for (double &weight : row)
                weight = std::uniform_int_distribution<int>(1, 500)(random) * 0.01;
        weights[random() % 2 * 3][random() % 2 * 3] = 0;
        break;
    case WeightKind::Mirrored: {
        // Opposite weights in mirrored columns (or rows) cancel, or nearly so,
        // where v (or u) is 0.5.
        const bool byRows = random() % 2;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 2; ++j) {
                const double weight = PanelWeight(random, -500);
                (byRows ? weights[j][i] : weights[i][j]) = weight;
                (byRows ? weights[3 - j][i] : weights[i][3 - j]) = -weight;
            }
        }
        break;
    }
    case WeightKind::Vanishing:
        weights = VanishingWeights(random);
        break;
    case WeightKind::Extreme:
        for (auto &row : weights)
            for (double &weight : row)
                weight = random() % 4 == 0
                             ? 0
                             : std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                          std::uniform_int_distribution<int>(-1074, 1024)(random));
        break;
    case WeightKind::AllZero:
        break;
    }
    return weights;
}

// Parameters inside, on and beyond the patch, with values that make the
// Bernstein polynomials overflow or fail.
std::vector<double> RandomParameters(std::mt19937_64 &random, int count)
{
    const double specials[] = {0,   -0.0, 0.25,  0.5,    0.75, 1,         kJustAboveOne, -0.25,
                               1.5, 1e52, 1e103, -1e103, kNaN, kInfinity, 0x1p-1074};
    std::vector<double> parameters;
    for (int n = 0; n < count; ++n) {
        if (random() % 4 == 0)
            parameters.push_back(specials[random() % std::size(specials)]);
        else
            parameters.push_back(std::uniform_real_distribution<double>(-0.1, 1.1)(random));
    }
    return parameters;
}

// The first point of the grid where the fast evaluations differ from the
// literal one, as code to paste into a test; empty when all agree.
std::string FirstMismatch(const WeightTable &weights, const std::vector<double> &us,
                          const std::vector<double> &vs, SurfaceGrid &grid)
{
    const SurfaceModel model = ModelWith(weights);
    grid.Evaluate(model, us.data(), static_cast<int>(us.size()), vs.data(),
                  static_cast<int>(vs.size()));
    for (size_t a = 0; a < us.size(); ++a) {
        for (size_t b = 0; b < vs.size(); ++b) {
            const double u = us[a];
            const double v = vs[b];
            const Outcome expected = LiteralOutcome(model, u, v);
            const Outcome fast = SurfacePointOutcome(model, u, v);
            const Outcome fromGrid = Capture([&] { return grid.At(int(a), int(b)); });
            if (!SameOutcome(fast, expected) || !SameOutcome(fromGrid, expected))
                return "literal " + Describe(expected) + ", SurfacePoint " + Describe(fast) +
                       ", SurfaceGrid " + Describe(fromGrid) + " (grid index " + std::to_string(a) +
                       ", " + std::to_string(b) + ")" + Reproduction(weights, u, v);
        }
    }
    return "";
}

// RationalBasis is the literal building block itself; all sixteen of a point.
std::string FirstRationalBasisMismatch(const WeightTable &weights, double u, double v)
{
    const SurfaceModel model = ModelWith(weights);
    const auto basis = [](auto function) { return Capture([&] { return Point3D{function()}; }); };
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Outcome expected =
                basis([&] { return literal::RationalBasis(model, i, j, u, v); });
            const Outcome actual = basis([&] { return RationalBasis(model, i, j, u, v); });
            if (!SameOutcome(actual, expected))
                return "RationalBasis(" + std::to_string(i) + ", " + std::to_string(j) + ", " +
                       Code(u) + ", " + Code(v) + ") gave " + DescribeValue(actual) +
                       ", the literal one " + DescribeValue(expected) + " with\n  " +
                       WeightsAsCode(weights);
        }
    }
    return "";
}

// Rounding the factors in another order changes only about one value in a
// few thousand, so this takes many parameters.
TEST(SurfaceDifferentialTest, BernsteinMatchesTheLiteralOrderOfFactors)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> inside(0, 1);
    std::uniform_real_distribution<double> around(-2, 3);
    std::uniform_int_distribution<int> exponent(-1074, 400);
    for (int n = 0; n < 100000 / kSweepStride; ++n) {
        const double t = n % 3 == 0   ? inside(random)
                         : n % 3 == 1 ? around(random)
                                      : std::ldexp(around(random), exponent(random));
        for (int k = 0; k < 4; ++k) {
            const auto value = [&](auto bernstein) {
                return Capture([&] { return Point3D{bernstein(k, t)}; });
            };
            const Outcome expected = value(literal::Bernstein);
            const Outcome actual = value(Bernstein);
            ASSERT_TRUE(SameOutcome(actual, expected))
                << "Bernstein(" << k << ", " << Code(t) << ") gave " << DescribeValue(actual)
                << ", the literal formula " << DescribeValue(expected);
        }
    }
}

TEST(SurfaceDifferentialTest, FastEvaluationsMatchTheLiteralBitForBit)
{
    const std::vector<double> scene = literal::SceneSamples();
    ASSERT_EQ(scene.size(), 21u);
    ASSERT_EQ(scene.back(), kJustAboveOne);
    SurfaceGrid grid; // reused, so nothing may leak from one evaluation into the next
    const WeightKind kinds[] = {WeightKind::PanelPositive, WeightKind::PanelSigned,
                                WeightKind::CornerZero,    WeightKind::Mirrored,
                                WeightKind::Vanishing,     WeightKind::Extreme,
                                WeightKind::AllZero};
    for (uint64_t n = 0; n < 240 / kSweepStride; ++n) {
        const uint64_t seed = 1 + n * kSweepStride;
        const WeightKind kind = kinds[n % std::size(kinds)];
        std::mt19937_64 random(seed);
        const WeightTable weights = RandomWeights(kind, random);
        const std::vector<double> us = RandomParameters(random, 1 + random() % 7);
        const std::vector<double> vs = RandomParameters(random, 1 + random() % 7);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + Name(kind) + " weights");
        const std::string atScene = FirstMismatch(weights, scene, scene, grid);
        ASSERT_TRUE(atScene.empty()) << "at the scene's samples: " << atScene;
        const std::string atRandom = FirstMismatch(weights, us, vs, grid);
        ASSERT_TRUE(atRandom.empty()) << "at random parameters: " << atRandom;
        const std::string basis = FirstRationalBasisMismatch(weights, us[0], vs[0]);
        ASSERT_TRUE(basis.empty()) << basis;
    }
}

} // namespace
