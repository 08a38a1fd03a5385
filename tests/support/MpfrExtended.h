#pragma once
// MPFR set up as the 80-bit extended format, a reference for the arithmetic
// that needs no x87 unit: 64-bit precision, the extended exponent range
// (normal values from 2^-16382, below that multiples of 2^-16445 through
// mpfr_subnormalize), rounding to nearest with ties to even. Operands and
// results are exchanged as ExtendedFields; every NaN result comes back as the
// x87's default NaN, so compare NaNs by being NaN.

#include "support/ExtendedBits.h"

#include <cstdint>
// After <cstdint>: MPFR declares its intmax_t functions only then.
#include <mpfr.h>

namespace mpfr_extended
{

// MPFR's exponents count a significand in [1/2, 1): the smallest extended
// denormal 2^-16445 has exponent -16444, the largest value just below
// 2^16384 exponent 16384. The same for double.
inline constexpr mpfr_exp_t kExtendedEmin = -16444, kExtendedEmax = 16384;
inline constexpr mpfr_exp_t kDoubleEmin = -1073, kDoubleEmax = 1024;

class Number
{
public:
    explicit Number(mpfr_prec_t precision = 64) { mpfr_init2(value_, precision); }
    ~Number() { mpfr_clear(value_); }
    Number(const Number &) = delete;
    Number &operator=(const Number &) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

// An exponent range for the length of a scope.
class ExponentRange
{
public:
    ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax) : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    ~ExponentRange()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExponentRange(const ExponentRange &) = delete;
    ExponentRange &operator=(const ExponentRange &) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

// Exact: the number has at least 64 bits of precision.
inline void Set(mpfr_ptr number, ExtendedFields x)
{
    const bool negative = x.negative;
    const int exponent = x.biasedExponent;
    if (exponent == 0x7FFF) {
        if (IsNaN(x))
            mpfr_set_nan(number);
        else
            mpfr_set_inf(number, negative ? -1 : 1);
        return;
    }
    if (x.significand == 0) {
        mpfr_set_zero(number, negative ? -1 : 1);
        return;
    }
    // A denormal has the scale of exponent 1.
    const int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    mpfr_set_uj_2exp(number, x.significand, scale, MPFR_RNDN);
    if (negative)
        mpfr_neg(number, number, MPFR_RNDN);
}

// The encoding of a number that the format holds exactly.
inline ExtendedFields Get(mpfr_srcptr number)
{
    const bool negative = mpfr_signbit(number) != 0;
    if (mpfr_nan_p(number))
        return {true, 0x7FFF, 0xC000000000000000};
    if (mpfr_inf_p(number))
        return {negative, 0x7FFF, 0x8000000000000000};
    if (mpfr_zero_p(number))
        return {negative, 0, 0};
    const ExponentRange wide(mpfr_get_emin_min(), mpfr_get_emax_max());
    Number magnitude;
    mpfr_abs(magnitude.get(), number, MPFR_RNDN);
    // Normal: exponent e + 16382, significand × 2^(64 − e); a denormal keeps
    // the scale of exponent 1.
    const mpfr_exp_t e = mpfr_get_exp(magnitude.get());
    const mpfr_exp_t biased = e + 16382 > 0 ? e + 16382 : 0;
    const mpfr_exp_t shift = biased == 0 ? 16445 : 64 - e;
    mpfr_mul_2si(magnitude.get(), magnitude.get(), shift, MPFR_RNDN);
    return {negative, uint16_t(biased), uint64_t(mpfr_get_uj(magnitude.get(), MPFR_RNDN))};
}

// The result of operation(result) rounded once to the extended format.
template <typename Operation> ExtendedFields Rounded(Operation operation)
{
    const ExponentRange range(kExtendedEmin, kExtendedEmax);
    Number result;
    int ternary = operation(result.get());
    ternary = mpfr_check_range(result.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    return Get(result.get());
}

inline ExtendedFields Add(ExtendedFields a, ExtendedFields b)
{
    Number x, y;
    Set(x.get(), a);
    Set(y.get(), b);
    return Rounded([&](mpfr_ptr r) { return mpfr_add(r, x.get(), y.get(), MPFR_RNDN); });
}

inline ExtendedFields Subtract(ExtendedFields a, ExtendedFields b)
{
    Number x, y;
    Set(x.get(), a);
    Set(y.get(), b);
    return Rounded([&](mpfr_ptr r) { return mpfr_sub(r, x.get(), y.get(), MPFR_RNDN); });
}

inline ExtendedFields Multiply(ExtendedFields a, ExtendedFields b)
{
    Number x, y;
    Set(x.get(), a);
    Set(y.get(), b);
    return Rounded([&](mpfr_ptr r) { return mpfr_mul(r, x.get(), y.get(), MPFR_RNDN); });
}

inline ExtendedFields Divide(ExtendedFields a, ExtendedFields b)
{
    Number x, y;
    Set(x.get(), a);
    Set(y.get(), b);
    return Rounded([&](mpfr_ptr r) { return mpfr_div(r, x.get(), y.get(), MPFR_RNDN); });
}

inline ExtendedFields SquareRoot(ExtendedFields a)
{
    Number x;
    Set(x.get(), a);
    return Rounded([&](mpfr_ptr r) { return mpfr_sqrt(r, x.get(), MPFR_RNDN); });
}

// The nearest integer, halves to even.
inline ExtendedFields NearestInteger(ExtendedFields a)
{
    Number x;
    Set(x.get(), a);
    return Rounded([&](mpfr_ptr r) { return mpfr_rint(r, x.get(), MPFR_RNDN); });
}

inline ExtendedFields FromDouble(double value)
{
    return Rounded([&](mpfr_ptr r) { return mpfr_set_d(r, value, MPFR_RNDN); });
}

inline ExtendedFields FromInteger(int64_t value)
{
    return Rounded([&](mpfr_ptr r) { return mpfr_set_sj(r, value, MPFR_RNDN); });
}

// Rounded once to double, denormals and overflow included.
inline double ToDouble(ExtendedFields a)
{
    Number x;
    Set(x.get(), a);
    const ExponentRange range(kDoubleEmin, kDoubleEmax);
    Number result(53);
    int ternary = mpfr_set(result.get(), x.get(), MPFR_RNDN);
    ternary = mpfr_check_range(result.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    return mpfr_get_d(result.get(), MPFR_RNDN);
}

// pi rounded to the format.
inline Extended Pi()
{
    return FromFields<Extended>(Rounded([](mpfr_ptr r) { return mpfr_const_pi(r, MPFR_RNDN); }));
}

} // namespace mpfr_extended
