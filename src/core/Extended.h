#pragma once
// Checked extended arithmetic. Intermediates are `Extended`, the 80-bit
// extended format (64-bit significand, round to nearest with ties to even); a
// value is rounded to double where it is stored, and the three floating-point
// faults the program reports (invalid operation, division by zero, overflow)
// are raised as FloatError. Underflow and denormals pass silently.
//
// Extended is the x87 unit's long double where the compiler has it (x86-64
// with GCC or Clang, on Linux and MinGW) and SoftExtended everywhere else, or
// when QUILLMERE_SOFT_EXTENDED is defined: both give the same bits.

#include "core/SoftExtended.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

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

// What the user is told of a fault: its message with a full stop, "Floating
// point overflow.".
std::string FloatFaultText(FloatFault fault);

[[noreturn]] void RaiseFloatError(FloatFault fault);

#if defined(QUILLMERE_X87_LONG_DOUBLE) && !defined(QUILLMERE_SOFT_EXTENDED)
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

// Each operation is one template over the representation, Extended unless
// another is named (the tests and the fuzzer hold SoftExtended and the x87
// unit's long double side by side); the argument converts as it would to
// Extended.

// The nearest double without a check, for paths that look at the result
// themselves (a non-finite one is the fault); Store is the one that checks.
template <typename X = Extended> inline double RoundToDoubleUnchecked(std::type_identity_t<X> x)
{
    if constexpr (std::is_same_v<X, SoftExtended>)
        return x.ToDouble();
    else
        return static_cast<double>(x);
}

// Rounds to the nearest double; a finite value beyond the double range
// overflows, a NaN is the invalid operation that made it.
template <typename X = Extended> inline double Store(std::type_identity_t<X> x)
{
    const double d = RoundToDoubleUnchecked<X>(x);
    if (__builtin_expect(!std::isfinite(d), 0))
        RaiseFloatError(x != x ? FloatFault::InvalidOperation : FloatFault::Overflow); // a NaN
    return d;
}

// 0 / 0 is an invalid operation, anything else over 0 a division by zero.
template <typename X = Extended>
inline X Divide(std::type_identity_t<X> numerator, std::type_identity_t<X> denominator)
{
    if (__builtin_expect(denominator == 0, 0))
        RaiseFloatError(numerator == 0 ? FloatFault::InvalidOperation : FloatFault::DivisionByZero);
    return numerator / denominator;
}

template <typename X = Extended> inline X SquareRoot(std::type_identity_t<X> x)
{
    if (__builtin_expect(x < 0, 0))
        RaiseFloatError(FloatFault::InvalidOperation);
    if constexpr (std::is_same_v<X, SoftExtended>)
        return x.SquareRoot();
    else
        return sqrtl(x);
}

// Nearest 32-bit signed integer, halves to the even neighbour (the current
// rounding of the x87 unit, to nearest).
template <typename X = Extended> inline int32_t RoundToInt32(std::type_identity_t<X> x)
{
    X r;
    if constexpr (std::is_same_v<X, SoftExtended>)
        r = x.NearestInteger();
    else
        r = rintl(x);
    if (__builtin_expect(!(r >= INT32_MIN && r <= INT32_MAX), 0))
        RaiseFloatError(FloatFault::InvalidOperation);
    if constexpr (std::is_same_v<X, SoftExtended>)
        return r.ToInt32();
    else
        return static_cast<int32_t>(r);
}
