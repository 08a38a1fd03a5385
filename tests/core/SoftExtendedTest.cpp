// SoftExtended against MPFR set up as the 80-bit extended format, on every
// platform, and against the x87 unit's long double where the compiler has it:
// bit for bit, and for the checked operations fault for fault. Edge operands
// first, every pair of them, then seeded random operands.
//
// Against MPFR a NaN result matches any NaN, as MPFR has one NaN only. Against
// the x87 unit NaNs are compared bit for bit: SoftExtended propagates NaN
// operands as the x87 does, so the payload and sign match too (no NaN ever
// reaches a stored double, Store raises first, so the program itself cannot
// tell NaNs apart).

#include "core/Extended.h"
#include "core/FloatEnvironment.h"
#include "support/ExtendedBits.h"
#include "support/MpfrExtended.h"
#include "support/SweepStride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

// The extended format stores the leading 1 of the significand explicitly, in bit 63. Normal
// numbers have it set; zeros and denormals have it clear.
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;
constexpr uint64_t kAllOnes = ~uint64_t(0);

ExtendedFields Negated(ExtendedFields x)
{
    return {!x.negative, x.biasedExponent, x.significand};
}

// Positive edge operands; each is also taken negated.
const ExtendedFields kPositiveEdges[] = {
    {false, 0, 0},                       // zero
    {false, 0, 1},                       // smallest denormal, 2^-16445
    {false, 0, 0x4000000000000000},      // a denormal that is a power of two
    {false, 0, 0x0000000123456789},      // a short denormal
    {false, 0, kAllOnes >> 1},           // largest denormal
    {false, 1, kIntegerBit},             // smallest normal, 2^-16382
    {false, 1, kIntegerBit | 1},         // just above it
    {false, 2, kAllOnes},                // just below 2^-16380
    {false, 0x3FFF, kIntegerBit},        // 1
    {false, 0x3FFF, kIntegerBit | 1},    // 1 + 2^-63
    {false, 0x3FFE, kAllOnes},           // 1 - 2^-64
    {false, 0x3FFF, 0xC000000000000000}, // 1.5
    {false, 0x4000, kIntegerBit},        // 2
    {false, 0x4000, 0xC000000000000000}, // 3
    {false, 0x3FFE, kIntegerBit},        // 1/2
    {false, 0x3FFD, kAllOnes},           // just below 1/2
    {false, 0x4000, 0xA000000000000000}, // 2.5
    {false, 0x4000, 0x9FFFFFFFFFFFFFFF}, // just below 2.5
    {false, 0x4000, 0xE000000000000000}, // 3.5
    {false, 0x4002, 0xA000000000000000}, // 10
    {false, 0x3FFF, 0x8000000000000400}, // 1 + 2^-53: a double tie, to even
    {false, 0x3FFF, 0x8000000000000C00}, // 1 + 3 × 2^-53: a double tie, up
    {false, 0x3FFF, 0x8000000000000401}, // just above the tie
    {false, 0x3FFF, 0x80000000000003FF}, // just below the tie
    {false, 0x43FE, 0xFFFFFFFFFFFFF800}, // DBL_MAX
    {false, 0x43FE, 0xFFFFFFFFFFFFFBFF}, // just below DBL_MAX's upper half-way point
    {false, 0x43FE, 0xFFFFFFFFFFFFFC00}, // that half-way point: to infinity
    {false, 0x43FF, kIntegerBit},        // 2^1024
    {false, 0x3C01, kIntegerBit},        // DBL_MIN, 2^-1022
    {false, 0x3C00, 0xFFFFFFFFFFFFF000}, // 2^-1022 - 2^-1075: a tie up to DBL_MIN
    {false, 0x3BCD, kIntegerBit},        // 2^-1074, the smallest double denormal
    {false, 0x3BCC, kIntegerBit},        // 2^-1075: a tie down to 0
    {false, 0x3BCC, kIntegerBit | 1},    // just above: to 2^-1074
    {false, 0x3BCD, 0xC000000000000000}, // 3 × 2^-1075: a tie up to 2^-1073
    {false, 0x3BCB, kAllOnes},           // just below 2^-1075
    {false, 0x401D, 0xFFFFFFFE00000000}, // 2^31 - 1
    {false, 0x401D, 0xFFFFFFFF00000000}, // 2^31 - 1/2
    {false, 0x401E, kIntegerBit},        // 2^31
    {false, 0x401E, 0x8000000080000000}, // 2^31 + 1/2
    {false, 0x403C, 0x8000000000000001}, // 2^61 + 1/2
    {false, 0x403D, kAllOnes},           // 2^63 - 1/2
    {false, 0x403E, kAllOnes},           // 2^64 - 1, the largest odd integer
    {false, 0x7FFE, kIntegerBit},        // 2^16383
    {false, 0x7FFE, kAllOnes},           // largest finite
    {false, 0x7FFF, kIntegerBit},        // infinity
    {false, 0x7FFF, 0xC000000000000000}, // quiet NaN
    {false, 0x7FFF, 0xC000000000001234}, // quiet NaN with a payload
    {false, 0x7FFF, 0x8000000000000001}, // signalling NaN
    {false, 0x7FFF, 0xA000000000000000}, // signalling NaN, larger significand
};

std::vector<ExtendedFields> EdgeOperands()
{
    std::vector<ExtendedFields> operands;
    for (ExtendedFields x : kPositiveEdges) {
        operands.push_back(x);
        operands.push_back(Negated(x));
    }
    return operands;
}

const double kEdgeDoubles[] = {
    0.0, -0.0, 1.0, -1.0, 0.1, 1e300, -1e-300, DBL_MAX, -DBL_MAX, DBL_MIN, 0x1p-1074, -0x1p-1074,
    0x1.fffffffffffffp-1023, 0x1.23456789abcdep-1060, std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::signaling_NaN(),
    // NaNs of either sign, quiet and signalling, with payloads
    // at both ends of the fraction
    std::bit_cast<double>(uint64_t{0xFFF8000000000000}),
    std::bit_cast<double>(uint64_t{0x7FF0000000000001}),
    std::bit_cast<double>(uint64_t{0xFFF7FFFFFFFFFFFF}),
    std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF}),
    std::bit_cast<double>(uint64_t{0xFFFC000000000001})};

// The 64-bit significand holds every int64_t exactly. 2^53 + 1 would come out as 2^53 if the
// conversion went through a double, and INT64_MIN has a magnitude that no positive int64_t can
// hold.
const int64_t kEdgeIntegers[] = {0,
                                 1,
                                 -1,
                                 3,
                                 INT32_MAX,
                                 INT32_MIN,
                                 int64_t(INT32_MAX) + 1,
                                 INT64_MAX,
                                 INT64_MIN,
                                 INT64_MAX - 1,
                                 INT64_MIN + 1,
                                 int64_t(1) << 53,
                                 (int64_t(1) << 53) + 1};

// Operands for the random rounds: exponents over the whole range and bunched
// where rounding changes (the double range's ends, the denormals, near 1),
// significands random or short so that exact results and ties come up.
class RandomOperands
{
public:
    // The seed fixes the sequence of draws, so a reported difference comes up again when the same
    // build runs again.
    explicit RandomOperands(uint64_t seed) : random_(seed) {}

    ExtendedFields Next()
    {
        const bool negative = Below(2) != 0;
        const uint16_t exponent = Exponent();
        return {negative, exponent, Significand()};
    }

    // Near the other: exponents within 70, for cancellation and alignment.
    ExtendedFields Near(ExtendedFields other)
    {
        ExtendedFields x = Next();
        const int exponent = int(other.biasedExponent) + int(Below(141)) - 70;
        if (exponent >= 1 && exponent <= 0x7FFE)
            x.biasedExponent = uint16_t(exponent);
        return x;
    }

    double NextDouble()
    {
        const ExtendedFields x = Next();
        return FromFields<SoftExtended>(x).ToDouble();
    }

    // The random shift spreads the magnitudes over all bit lengths: a shift of 63 leaves 0 or 1.
    // Negative values come only from a shift of 0, when the top bit is set.
    int64_t NextInteger() { return int64_t(random_() >> Below(64)); }

private:
    // n must not be zero. The remainder's bias towards small values is negligible for the small n
    // used here.
    uint64_t Below(uint64_t n) { return random_() % n; }

    uint16_t Exponent()
    {
        // In order: 1, the exponent just below DBL_MIN's 0x3C01, that of 2^1024, the denormals,
        // and the largest finite exponent.
        const uint64_t centres[] = {0x3FFF, 0x3C00, 0x43FF, 0, 0x7FFE};
        switch (Below(4)) {
        // One draw in four covers the whole range evenly; the other three fall within 70 of a
        // centre.
        case 0:
            return uint16_t(Below(0x7FFF));
        default: {
            const int exponent = int(centres[Below(5)]) + int(Below(141)) - 70;
            // Clamping keeps out 0x7FFF, the exponent of infinities and NaNs, and it piles draws
            // up at the ends. Around centre 0, the 71 offsets from -70 to 0 out of 141 all give 0,
            // so denormals are frequent.
            return uint16_t(std::clamp(exponent, 0, 0x7FFE));
        }
        }
    }

    uint64_t Significand()
    {
        uint64_t significand = random_();
        switch (Below(4)) {
        case 0: // short: at most 33 significant bits
            // The shift is 31 to 63, which keeps the top 33 bits down to the top one. At 63 only
            // the integer bit is left, and the operand is a power of two.
            significand &= kAllOnes << (31 + Below(33));
            break;
        case 1: // near a double tie
            // A double keeps 53 of the 64 bits, so the low 11 are rounded away and 0x400 is their
            // half-way point. The three values 0x3FF, 0x400 and 0x401 lie just below it, on it and
            // just above it.
            significand = (significand & ~uint64_t(0x7FF)) | (0x3FF + Below(3));
            break;
        default:
            break;
        }
        return significand | kIntegerBit;
    }

    std::mt19937_64 random_;
};

// A denormal exponent field needs a clear integer bit.
ExtendedFields Canonical(ExtendedFields x)
{
    if (x.biasedExponent == 0)
        x.significand &= ~kIntegerBit;
    return x;
}

// Fewer where every test runs slower (support/SweepStride.h).
constexpr int kRandomRounds = 100000 / kSweepStride;

// The four operations and their references.
struct Sum {
    static constexpr const char *kSymbol = " + ";
    template <typename X> X operator()(X a, X b) const { return a + b; }
    static ExtendedFields Reference(ExtendedFields a, ExtendedFields b)
    {
        return mpfr_extended::Add(a, b);
    }
};
struct Difference {
    static constexpr const char *kSymbol = " - ";
    template <typename X> X operator()(X a, X b) const { return a - b; }
    static ExtendedFields Reference(ExtendedFields a, ExtendedFields b)
    {
        return mpfr_extended::Subtract(a, b);
    }
};
struct Product {
    static constexpr const char *kSymbol = " * ";
    template <typename X> X operator()(X a, X b) const { return a * b; }
    static ExtendedFields Reference(ExtendedFields a, ExtendedFields b)
    {
        return mpfr_extended::Multiply(a, b);
    }
};
struct Quotient {
    static constexpr const char *kSymbol = " / ";
    template <typename X> X operator()(X a, X b) const { return a / b; }
    static ExtendedFields Reference(ExtendedFields a, ExtendedFields b)
    {
        return mpfr_extended::Divide(a, b);
    }
};

// A stored double or a rounded integer as the extended value it converts to
// exactly, so that every outcome prints the same way.
CheckedOutcome ValueOutcome(double value)
{
    return {std::nullopt, FieldsOf(SoftExtended(value))};
}

CheckedOutcome FaultOutcome(FloatFault fault)
{
    return {fault, {}};
}

// The checked operations on either representation.
template <typename X> CheckedOutcome StoreOutcome(X x)
{
    return OutcomeOf([&] { return FieldsOf(SoftExtended(Store<X>(x))); });
}

template <typename X> CheckedOutcome RoundToInt32Outcome(X x)
{
    return OutcomeOf([&] { return FieldsOf(SoftExtended(RoundToInt32<X>(x))); });
}

template <typename X> CheckedOutcome SquareRootOutcome(X x)
{
    return OutcomeOf([&] { return FieldsOf(SquareRoot<X>(x)); });
}

template <typename X> CheckedOutcome DivideOutcome(X numerator, X denominator)
{
    return OutcomeOf([&] { return FieldsOf(Divide<X>(numerator, denominator)); });
}

class SoftExtendedTest : public ::testing::Test
{
protected:
    // Runs after each test body. The count of comparisons goes into the test's properties, and
    // differences beyond the reporting limit are summed up in one last failure.
    void TearDown() override
    {
        RecordProperty("comparisons", std::to_string(comparisons_));
        if (failures_ > kReportedFailures)
            ADD_FAILURE() << failures_ - kReportedFailures << " more differences";
    }

    // What SoftExtended is held against, and how its NaNs compare: MPFR has
    // only one NaN, the x87 unit's have bits to match.
    struct Reference {
        const char *name;
        bool anyNaN;
    };
    static constexpr Reference kMpfr{"MPFR", true};
    static constexpr Reference kX87{"x87", false};

    void ExpectSame(const std::string &expression, ExtendedFields soft, ExtendedFields expected,
                    Reference reference)
    {
        ++comparisons_;
        const bool same = reference.anyNaN && IsNaN(soft) ? IsNaN(expected) : soft == expected;
        if (!same)
            Report(testing::Message() << expression << ": SoftExtended gives " << ExtendedCode(soft)
                                      << ", " << reference.name << " " << ExtendedCode(expected));
    }

    void ExpectSameOutcome(const std::string &expression, const CheckedOutcome &soft,
                           const CheckedOutcome &expected, Reference reference)
    {
        ++comparisons_;
        const bool bothNaN = reference.anyNaN && !soft.fault && !expected.fault &&
                             IsNaN(soft.bits) && IsNaN(expected.bits);
        if (!(soft == expected || bothNaN))
            Report(testing::Message() << expression << ": SoftExtended gives " << OutcomeCode(soft)
                                      << ", " << reference.name << " " << OutcomeCode(expected));
    }

    void ExpectSameDouble(const std::string &expression, double soft, double expected,
                          Reference reference)
    {
        ++comparisons_;
        const bool same = reference.anyNaN && std::isnan(soft)
                              ? std::isnan(expected)
                              : std::bit_cast<uint64_t>(soft) == std::bit_cast<uint64_t>(expected);
        if (!same)
            Report(testing::Message() << expression << ": SoftExtended gives " << DoubleCode(soft)
                                      << ", " << reference.name << " " << DoubleCode(expected)
                                      << std::hex << " (bits " << std::bit_cast<uint64_t>(soft)
                                      << " and " << std::bit_cast<uint64_t>(expected) << ")");
    }

    void ExpectSameTruth(const std::string &expression, bool soft, bool expected,
                         Reference reference)
    {
        ++comparisons_;
        if (soft != expected)
            Report(testing::Message() << expression << ": SoftExtended gives " << soft << ", "
                                      << reference.name << " " << expected);
    }

    template <typename Operation>
    void CheckBinary(Operation operation, ExtendedFields a, ExtendedFields b)
    {
        const std::string expression = ExtendedCode(a) + operation.kSymbol + ExtendedCode(b);
        const ExtendedFields soft =
            FieldsOf(operation(FromFields<SoftExtended>(a), FromFields<SoftExtended>(b)));
        ExpectSame(expression, soft, Operation::Reference(a, b), kMpfr);
#ifdef QUILLMERE_X87_LONG_DOUBLE
        const ExtendedFields x87 =
            FieldsOf(operation(FromFields<long double>(a), FromFields<long double>(b)));
        ExpectSame(expression, soft, x87, kX87);
#endif
    }

    void CheckAllBinary(ExtendedFields a, ExtendedFields b)
    {
        CheckBinary(Sum{}, a, b);
        CheckBinary(Difference{}, a, b);
        CheckBinary(Product{}, a, b);
        CheckBinary(Quotient{}, a, b);
    }

    void CheckComparisons(ExtendedFields a, ExtendedFields b)
    {
        const SoftExtended softA = FromFields<SoftExtended>(a), softB = FromFields<SoftExtended>(b);
        mpfr_extended::Number x, y;
        mpfr_extended::Set(x.get(), a);
        mpfr_extended::Set(y.get(), b);
        const std::string pair = ExtendedCode(a) + ", " + ExtendedCode(b);
        const struct {
            const char *name;
            bool soft, reference;
        } comparisons[] = {
            {"==", softA == softB, mpfr_equal_p(x.get(), y.get()) != 0},
            {"!=", softA != softB, mpfr_equal_p(x.get(), y.get()) == 0},
            {"<", softA < softB, mpfr_less_p(x.get(), y.get()) != 0},
            {"<=", softA <= softB, mpfr_lessequal_p(x.get(), y.get()) != 0},
            {">", softA > softB, mpfr_greater_p(x.get(), y.get()) != 0},
            {">=", softA >= softB, mpfr_greaterequal_p(x.get(), y.get()) != 0},
        };
        for (const auto &comparison : comparisons)
            ExpectSameTruth(comparison.name + (" of " + pair), comparison.soft,
                            comparison.reference, kMpfr);
    }

    void CheckUnary(ExtendedFields a)
    {
        const SoftExtended soft = FromFields<SoftExtended>(a);
        const std::string operand = ExtendedCode(a);
        ExpectSame("SquareRoot of (" + operand + ")", FieldsOf(soft.SquareRoot()),
                   mpfr_extended::SquareRoot(a), kMpfr);
        ExpectSame("NearestInteger(" + operand + ")", FieldsOf(soft.NearestInteger()),
                   mpfr_extended::NearestInteger(a), kMpfr);
        ExpectSame("-" + operand, FieldsOf(-soft), Negated(a),
                   Reference{"the sign changed", false});
        ExpectSameDouble("ToDouble(" + operand + ")", soft.ToDouble(), mpfr_extended::ToDouble(a),
                         kMpfr);
        ExpectSameOutcome("Store(" + operand + ")", StoreOutcome(soft), ReferenceStore(a), kMpfr);
        ExpectSameOutcome("RoundToInt32(" + operand + ")", RoundToInt32Outcome(soft),
                          ReferenceRoundToInt32(a), kMpfr);
        ExpectSameOutcome("SquareRoot(" + operand + ")", SquareRootOutcome(soft),
                          ReferenceSquareRoot(a), kMpfr);
#ifdef QUILLMERE_X87_LONG_DOUBLE
        const long double x87 = FromFields<long double>(a);
        ExpectSame("SquareRoot of (" + operand + ")", FieldsOf(soft.SquareRoot()),
                   FieldsOf(sqrtl(x87)), kX87);
        ExpectSame("NearestInteger(" + operand + ")", FieldsOf(soft.NearestInteger()),
                   FieldsOf(rintl(x87)), kX87);
        ExpectSameDouble("ToDouble(" + operand + ")", soft.ToDouble(), static_cast<double>(x87),
                         kX87);
        ExpectSameOutcome("Store(" + operand + ")", StoreOutcome(soft), StoreOutcome(x87), kX87);
        ExpectSameOutcome("RoundToInt32(" + operand + ")", RoundToInt32Outcome(soft),
                          RoundToInt32Outcome(x87), kX87);
        ExpectSameOutcome("SquareRoot(" + operand + ")", SquareRootOutcome(soft),
                          SquareRootOutcome(x87), kX87);
#endif
    }

    void CheckCheckedDivide(ExtendedFields a, ExtendedFields b)
    {
        const std::string expression = "Divide(" + ExtendedCode(a) + ", " + ExtendedCode(b) + ")";
        const CheckedOutcome soft =
            DivideOutcome(FromFields<SoftExtended>(a), FromFields<SoftExtended>(b));
        ExpectSameOutcome(expression, soft, ReferenceDivide(a, b), kMpfr);
#ifdef QUILLMERE_X87_LONG_DOUBLE
        ExpectSameOutcome(expression, soft,
                          DivideOutcome(FromFields<long double>(a), FromFields<long double>(b)),
                          kX87);
#endif
    }

    void CheckFromDouble(double value)
    {
        const std::string expression = "SoftExtended(" + DoubleCode(value) + ")";
        const ExtendedFields soft = FieldsOf(SoftExtended(value));
        ExpectSame(expression, soft, mpfr_extended::FromDouble(value), kMpfr);
#ifdef QUILLMERE_X87_LONG_DOUBLE
        volatile double operand = value;
        ExpectSame(expression, soft, FieldsOf(static_cast<long double>(operand)), kX87);
#endif
    }

    void CheckFromInteger(int64_t value)
    {
        const std::string expression = "SoftExtended(" + std::to_string(value) + ")";
        ExpectSame(expression, FieldsOf(SoftExtended(value)), mpfr_extended::FromInteger(value),
                   kMpfr);
        if (value >= INT32_MIN && value <= INT32_MAX)
            ExpectSame(expression, FieldsOf(SoftExtended(int32_t(value))),
                       mpfr_extended::FromInteger(value), kMpfr);
#ifdef QUILLMERE_X87_LONG_DOUBLE
        volatile int64_t operand = value;
        ExpectSame(expression, FieldsOf(SoftExtended(value)),
                   FieldsOf(static_cast<long double>(operand)), kX87);
#endif
    }

private:
    static CheckedOutcome ReferenceStore(ExtendedFields a)
    {
        const double d = mpfr_extended::ToDouble(a);
        if (std::isnan(d))
            return FaultOutcome(FloatFault::InvalidOperation);
        if (std::isinf(d))
            return FaultOutcome(FloatFault::Overflow);
        return ValueOutcome(d);
    }

    static CheckedOutcome ReferenceRoundToInt32(ExtendedFields a)
    {
        const ExtendedFields rounded = mpfr_extended::NearestInteger(a);
        mpfr_extended::Number r;
        mpfr_extended::Set(r.get(), rounded);
        if (mpfr_nan_p(r.get()) || mpfr_cmp_si(r.get(), INT32_MIN) < 0 ||
            mpfr_cmp_si(r.get(), INT32_MAX) > 0)
            return FaultOutcome(FloatFault::InvalidOperation);
        return ValueOutcome(double(mpfr_get_si(r.get(), MPFR_RNDN)));
    }

    static CheckedOutcome ReferenceSquareRoot(ExtendedFields a)
    {
        mpfr_extended::Number x;
        mpfr_extended::Set(x.get(), a);
        if (mpfr_sgn(x.get()) < 0 && !mpfr_nan_p(x.get()))
            return FaultOutcome(FloatFault::InvalidOperation);
        return {std::nullopt, mpfr_extended::SquareRoot(a)};
    }

    static CheckedOutcome ReferenceDivide(ExtendedFields a, ExtendedFields b)
    {
        mpfr_extended::Number x, y;
        mpfr_extended::Set(x.get(), a);
        mpfr_extended::Set(y.get(), b);
        if (mpfr_zero_p(y.get()))
            return FaultOutcome(mpfr_zero_p(x.get()) ? FloatFault::InvalidOperation
                                                     : FloatFault::DivisionByZero);
        return {std::nullopt, mpfr_extended::Divide(a, b)};
    }

    // The first differences in full, then how many more there were.
    void Report(const testing::Message &difference)
    {
        ++failures_;
        if (failures_ <= kReportedFailures)
            ADD_FAILURE() << difference;
    }

    // The limit holds per test, since googletest makes a new fixture for each one. It keeps a
    // systematic error from filling the log.
    static constexpr int kReportedFailures = 20;
    // As a member it is constructed before the test body and destroyed after TearDown, so it spans
    // all the comparisons of a test.
    const FloatEnvironmentGuard arithmeticState_;
    int64_t comparisons_ = 0;
    int failures_ = 0;
};

TEST_F(SoftExtendedTest, EdgeOperandsOfTheFourOperations)
{
    const std::vector<ExtendedFields> operands = EdgeOperands();
    for (ExtendedFields a : operands)
        for (ExtendedFields b : operands)
            CheckAllBinary(a, b);
}

TEST_F(SoftExtendedTest, EdgeOperandsOfComparisonsAndCheckedDivision)
{
    const std::vector<ExtendedFields> operands = EdgeOperands();
    for (ExtendedFields a : operands) {
        for (ExtendedFields b : operands) {
            CheckComparisons(a, b);
            CheckCheckedDivide(a, b);
        }
    }
}

TEST_F(SoftExtendedTest, EdgeOperandsOfSquareRootRoundingAndConversions)
{
    for (ExtendedFields a : EdgeOperands())
        CheckUnary(a);
    for (double value : kEdgeDoubles)
        CheckFromDouble(value);
    for (int64_t value : kEdgeIntegers)
        CheckFromInteger(value);
}

TEST_F(SoftExtendedTest, RandomOperandsOfTheFourOperations)
{
    RandomOperands random(20240611);
    for (int round = 0; round < kRandomRounds; ++round) {
        const ExtendedFields a = Canonical(random.Next());
        CheckAllBinary(a, Canonical(random.Next()));
        CheckAllBinary(a, Canonical(random.Near(a)));
    }
}

TEST_F(SoftExtendedTest, RandomOperandsOfTheOtherOperations)
{
    RandomOperands random(19800101);
    for (int round = 0; round < kRandomRounds; ++round) {
        const ExtendedFields a = Canonical(random.Next());
        CheckUnary(a);
        CheckComparisons(a, Canonical(random.Near(a)));
        CheckFromDouble(random.NextDouble());
        CheckFromInteger(random.NextInteger());
    }
}

// ToInt32 takes only what RoundToInt32 has rounded and checked; anything else
// is a fault of its caller, which the assertion stops where it would
// otherwise give a wrong integer.
TEST(SoftExtendedDeathTest, ToInt32TakesOnlyIntegersOfTheRange)
{
    EXPECT_EQ(SoftExtended(-2147483648.0).ToInt32(), INT32_MIN);
    EXPECT_EQ(SoftExtended(2147483647.0).ToInt32(), INT32_MAX);
    EXPECT_EQ(SoftExtended(-0.0).ToInt32(), 0);
    for (const double x : {0.5, -2.5, 0x1p-1074, 2147483648.0, -2147483649.0, 0x1p40})
        EXPECT_DEATH(SoftExtended(x).ToInt32(), "Assertion")
            << "SoftExtended(" << DoubleCode(x) << ").ToInt32()";
}

// NaNs of random payloads, signs and kinds, converted both ways and carried
// through the four operations, bit for bit as the x87 unit gives them: the
// edge operands hold only a few payloads.
TEST_F(SoftExtendedTest, RandomNaNsAsTheX87GivesThem)
{
#ifndef QUILLMERE_X87_LONG_DOUBLE
    GTEST_SKIP() << "no x87 unit to compare with";
#else
    std::mt19937_64 random(20241231);
    RandomOperands operands(20241230);
    const auto nan = [&] {
        const bool negative = random() % 2 != 0;
        // Quiet or signalling; a signalling one needs a bit below the quiet bit.
        uint64_t payload = random() >> (random() % 63) & (kAllOnes >> 2);
        if (random() % 2)
            payload |= kIntegerBit >> 1;
        else if (payload == 0)
            payload = 1;
        return ExtendedFields{negative, 0x7FFF, kIntegerBit | payload};
    };
    for (int round = 0; round < kRandomRounds / 10; ++round) {
        const ExtendedFields a = nan();
        CheckUnary(a);
        CheckFromDouble(std::bit_cast<double>(
            (random() % 2 ? uint64_t{1} << 63 : 0) | uint64_t{0x7FF} << 52 |
            std::max<uint64_t>(random() >> (random() % 52) & ((uint64_t{1} << 52) - 1), 1)));
        CheckAllBinary(a, Canonical(operands.Next()));
        CheckAllBinary(Canonical(operands.Next()), a);
        CheckAllBinary(a, nan());
    }
#endif
}

} // namespace
