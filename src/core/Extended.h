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

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
#define QUILLMERE_X87_LONG_DOUBLE 1
#endif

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

// The operations on either representation, for Extended below and for the
// tests and the fuzzer that hold the two side by side.
namespace extended
{

#ifdef QUILLMERE_X87_LONG_DOUBLE
// The x87 register format as stored in memory, padded to 16 bytes.
struct X87Encoding {
    uint64_t significand;
    uint16_t signExponent;
    uint16_t padding[3];
};

inline constexpr long double X87FromParts(bool negative, uint16_t biasedExponent,
                                          uint64_t significand)
{
    return std::bit_cast<long double>(
        X87Encoding{significand, uint16_t((negative ? 0x8000 : 0) | biasedExponent), {}});
}
inline double RoundToDouble(long double x)
{
    return static_cast<double>(x);
}
inline bool IsNaN(long double x)
{
    return std::isnan(x);
}
inline long double SquareRootUnchecked(long double x)
{
    return sqrtl(x);
}
// The current rounding: to nearest, halves to even.
inline long double NearestInteger(long double x)
{
    return rintl(x);
}
inline int32_t IntegralToInt32(long double x)
{
    return static_cast<int32_t>(x);
}
#endif

inline double RoundToDouble(SoftExtended x)
{
    return x.ToDouble();
}
inline bool IsNaN(SoftExtended x)
{
    return x.IsNaN();
}
inline SoftExtended SquareRootUnchecked(SoftExtended x)
{
    return x.SquareRoot();
}
inline SoftExtended NearestInteger(SoftExtended x)
{
    return x.NearestInteger();
}
inline int32_t IntegralToInt32(SoftExtended x)
{
    return x.ToInt32();
}

// Rounds to the nearest double; a finite value beyond the double range overflows.
template <typename X> double Store(X x)
{
    const double d = extended::RoundToDouble(x);
    if (__builtin_expect(!std::isfinite(d), 0))
        RaiseFloatError(extended::IsNaN(x) ? FloatFault::InvalidOperation : FloatFault::Overflow);
    return d;
}

// 0 / 0 is an invalid operation, anything else over 0 a division by zero.
template <typename X> X Divide(X numerator, X denominator)
{
    if (__builtin_expect(denominator == 0, 0))
        RaiseFloatError(numerator == 0 ? FloatFault::InvalidOperation : FloatFault::DivisionByZero);
    return numerator / denominator;
}

template <typename X> X SquareRoot(X x)
{
    if (__builtin_expect(x < 0, 0))
        RaiseFloatError(FloatFault::InvalidOperation);
    return extended::SquareRootUnchecked(x);
}

// Nearest 32-bit signed integer, halves to the even neighbour.
template <typename X> int32_t RoundToInt32(X x)
{
    const X r = extended::NearestInteger(x);
    if (__builtin_expect(!(r >= INT32_MIN && r <= INT32_MAX), 0))
        RaiseFloatError(FloatFault::InvalidOperation);
    return extended::IntegralToInt32(r);
}

} // namespace extended

#if defined(QUILLMERE_X87_LONG_DOUBLE) && !defined(QUILLMERE_SOFT_EXTENDED)
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

// The value encoded as the x87 stores it: the sign, the exponent biased by
// 16383, the significand with its integer bit in bit 63. For constants that
// must be exact to the last bit.
inline constexpr Extended ExtendedFromParts(bool negative, uint16_t biasedExponent,
                                            uint64_t significand)
{
#if defined(QUILLMERE_X87_LONG_DOUBLE) && !defined(QUILLMERE_SOFT_EXTENDED)
    return extended::X87FromParts(negative, biasedExponent, significand);
#else
    return SoftExtended::FromParts(negative, biasedExponent, significand);
#endif
}

// The nearest double without a check, for paths that look at the result
// themselves (a non-finite one is the fault).
inline double RoundToDouble(Extended x)
{
    return extended::RoundToDouble(x);
}

inline bool IsNaN(Extended x)
{
    return extended::IsNaN(x);
}

inline double Store(Extended x)
{
    return extended::Store(x);
}

inline Extended Divide(Extended numerator, Extended denominator)
{
    return extended::Divide(numerator, denominator);
}

inline Extended SquareRoot(Extended x)
{
    return extended::SquareRoot(x);
}

inline int32_t RoundToInt32(Extended x)
{
    return extended::RoundToInt32(x);
}
