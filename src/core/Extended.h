#pragma once
// Checked x87 extended arithmetic. Intermediates are `Extended`; a value is
// rounded to double where it is stored, and the three floating-point faults the
// program reports (invalid operation, division by zero, overflow) are raised as
// FloatError. Underflow and denormals pass silently.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <exception>

static_assert(LDBL_MANT_DIG == 64,
              "long double must be x87 extended precision (64-bit significand)");

using Extended = long double;

enum class FloatFault { InvalidOperation, DivisionByZero, Overflow };

class FloatError : public std::exception
{
public:
    explicit FloatError(FloatFault fault) : fault_(fault) {}
    FloatFault fault() const { return fault_; }
    // "Invalid floating point operation", "Floating point division by zero" or
    // "Floating point overflow".
    const char *what() const noexcept override;

private:
    FloatFault fault_;
};

[[noreturn]] void RaiseFloatError(FloatFault fault);

// Rounds to the nearest double; a finite value beyond the double range overflows.
inline double Store(Extended x)
{
    const double d = static_cast<double>(x);
    if (__builtin_expect(!std::isfinite(d), 0))
        RaiseFloatError(std::isnan(x) ? FloatFault::InvalidOperation : FloatFault::Overflow);
    return d;
}

// 0 / 0 is an invalid operation, anything else over 0 a division by zero.
inline Extended Divide(Extended numerator, Extended denominator)
{
    if (__builtin_expect(denominator == 0, 0))
        RaiseFloatError(numerator == 0 ? FloatFault::InvalidOperation : FloatFault::DivisionByZero);
    return numerator / denominator;
}

inline Extended SquareRoot(Extended x)
{
    if (__builtin_expect(x < 0, 0))
        RaiseFloatError(FloatFault::InvalidOperation);
    return sqrtl(x);
}

// Nearest 32-bit signed integer, halves to the even neighbour.
inline int32_t RoundToInt32(Extended x)
{
    const Extended r = rintl(x); // the current rounding: to nearest, halves to even
    if (__builtin_expect(!(r >= INT32_MIN && r <= INT32_MAX), 0))
        RaiseFloatError(FloatFault::InvalidOperation);
    return static_cast<int32_t>(r);
}
