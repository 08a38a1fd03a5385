// SoftExtended against the x87 unit's long double: the same operations on the
// same operands, run on four registers of each, must give the same bits (NaNs
// included) and the checked operations the same faults. The bytes are the
// four registers' encodings (ten bytes each: significand, then sign and
// exponent) and then operations, one byte each, followed by the bytes an
// operation reads: a double's eight, an integer's eight.

#include "FuzzCheck.h"
#include "core/Extended.h"
#include "core/FloatEnvironment.h"
#include "support/ExtendedBits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#ifndef QUILLMERE_X87_LONG_DOUBLE
#error "fuzz_extended compares SoftExtended with the x87 unit's long double"
#endif

namespace
{

constexpr int kRegisters = 4;
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;

// Reads the input front to back; past its end every read gives zeros.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return position_ >= size_; }

    template <typename T> T Read()
    {
        T value{};
        const size_t count = std::min(sizeof value, size_ - std::min(position_, size_));
        std::memcpy(&value, data_ + position_, count);
        position_ += sizeof value;
        return value;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t position_ = 0;
};

// An encoding the x87 unit produces itself: the integer bit set exactly when
// the exponent is not 0.
ExtendedFields Canonical(ExtendedFields bits)
{
    if (bits.biasedExponent == 0)
        bits.significand &= ~kIntegerBit;
    else
        bits.significand |= kIntegerBit;
    return bits;
}

ExtendedFields DoubleBits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return {false, 0, bits};
}

class Machine
{
public:
    explicit Machine(Input &input)
    {
        for (int r = 0; r < kRegisters; ++r) {
            const auto significand = input.Read<uint64_t>();
            const auto signExponent = input.Read<uint16_t>();
            Load(r, Canonical(FieldsOfEncoding({signExponent, significand})));
        }
    }

    void Step(Input &input)
    {
        const uint8_t code = input.Read<uint8_t>();
        const int target = code & 3;
        const int other = (code >> 2) & 3;
        const SoftExtended a = soft_[target], b = soft_[other];
        const long double x = x87_[target], y = x87_[other];
        operands_ = {"", FieldsOf(a), FieldsOf(b)};
        switch (code >> 4) {
        case 0:
            Set(target, "+", a + b, x + y);
            break;
        case 1:
            Set(target, "-", a - b, x - y);
            break;
        case 2:
            Set(target, "*", a * b, x * y);
            break;
        case 3:
            Set(target, "/", a / b, x / y);
            break;
        case 4:
            Set(target, "negation", -a, -x);
            break;
        case 5:
            Set(target, "square root", a.SquareRoot(), sqrtl(x));
            break;
        case 6:
            Set(target, "nearest integer", a.NearestInteger(), rintl(x));
            break;
        case 7: {
            const double d = input.Read<double>();
            operands_ = {"double ", FieldsOf(a), FieldsOf(SoftExtended(d))};
            // Which NaN the x87 unit gives for a signalling NaN double depends
            // on the compiler's code: one multiplied straight from memory
            // stays signalling, one loaded first is made quiet before it.
            const bool eitherNaN = std::isnan(d);
            Set(target, "* double", a * d, x * d, eitherNaN);
            break;
        }
        case 8: {
            const double d = input.Read<double>();
            operands_ = {"double ", {}, FieldsOf(SoftExtended(d))};
            Set(target, "conversion from double", SoftExtended(d), static_cast<long double>(d));
            break;
        }
        case 9: {
            const int64_t n = input.Read<int64_t>();
            operands_ = {"int64 ", {}, FieldsOf(SoftExtended(n))};
            Set(target, "conversion from int64", SoftExtended(n), static_cast<long double>(n));
            break;
        }
        case 10: {
            const int32_t n = input.Read<int32_t>();
            operands_ = {"int32 ", FieldsOf(a), FieldsOf(SoftExtended(n))};
            Set(target, "int32 -", n - a, n - x);
            break;
        }
        case 11:
            Compare("Store", OutcomeOf([&] { return DoubleBits(Store<SoftExtended>(a)); }),
                    OutcomeOf([&] { return DoubleBits(Store<long double>(x)); }));
            Compare("RoundToDoubleUnchecked", DoubleBits(RoundToDoubleUnchecked<SoftExtended>(a)),
                    DoubleBits(RoundToDoubleUnchecked<long double>(x)));
            break;
        case 12:
            Compare("Divide", OutcomeOf([&] { return FieldsOf(Divide<SoftExtended>(a, b)); }),
                    OutcomeOf([&] { return FieldsOf(Divide<long double>(x, y)); }));
            break;
        case 13:
            Compare("SquareRoot", OutcomeOf([&] { return FieldsOf(SquareRoot<SoftExtended>(a)); }),
                    OutcomeOf([&] { return FieldsOf(SquareRoot<long double>(x)); }));
            break;
        case 14:
            Compare("RoundToInt32", OutcomeOf([&] {
                        return ExtendedFields{false, 0, uint64_t(RoundToInt32<SoftExtended>(a))};
                    }),
                    OutcomeOf([&] {
                        return ExtendedFields{false, 0, uint64_t(RoundToInt32<long double>(x))};
                    }));
            break;
        case 15: {
            const bool soft[] = {a == b, a != b, a<b, a <= b, a> b, a >= b};
            const bool x87[] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
            if (std::memcmp(soft, x87, sizeof soft) != 0)
                FuzzFailure("comparisons differ", operands_.Describe());
            break;
        }
        }
    }

private:
    void Load(int r, ExtendedFields bits)
    {
        soft_[r] = FromFields<SoftExtended>(bits);
        x87_[r] = FromFields<long double>(bits);
    }

    // With anyNaN, a NaN matches any NaN, and both registers then hold the
    // x87 unit's, so that later steps compare as before.
    void Set(int target, const char *operation, SoftExtended soft, long double x87,
             bool anyNaN = false)
    {
        if (anyNaN && soft.IsNaN() && std::isnan(x87)) {
            Load(target, FieldsOf(x87));
            return;
        }
        Compare(operation, FieldsOf(soft), FieldsOf(x87));
        soft_[target] = soft;
        x87_[target] = x87;
    }

    void Compare(const char *operation, ExtendedFields soft, ExtendedFields x87)
    {
        Compare(operation, CheckedOutcome{std::nullopt, soft}, CheckedOutcome{std::nullopt, x87});
    }

    void Compare(const char *operation, const CheckedOutcome &soft, const CheckedOutcome &x87)
    {
        if (soft == x87)
            return;
        const std::string detail = std::string(operation) + " of " + operands_.Describe() +
                                   ": SoftExtended " + OutcomeCode(soft) + ", x87 " +
                                   OutcomeCode(x87);
        FuzzFailure("SoftExtended differs from the x87 unit", detail);
    }

    // The operands of the current step, as text only for a failure: the
    // register, and the other register or the value read, of the kind named.
    struct Operands {
        const char *kind;
        ExtendedFields first, second;
        std::string Describe() const
        {
            return ExtendedCode(first) + ", " + kind + ExtendedCode(second);
        }
    };

    SoftExtended soft_[kRegisters];
    long double x87_[kRegisters];
    Operands operands_{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FloatEnvironmentGuard arithmeticState;
    Input input(data, size);
    Machine machine(input);
    while (!input.AtEnd())
        machine.Step(input);
    return 0;
}
