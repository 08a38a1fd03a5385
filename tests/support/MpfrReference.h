#pragma once
// The yardstick for the program's own sine and cosine: MPFR's, correctly
// rounded to a 64-bit significand, given as the fields of the extended
// format, so that the comparison needs no long double of the platform. A
// failure shows the argument as a hexadecimal literal and both results as
// fields, ready to paste back as a case.

#include "core/ExtendedFields.h"
#include "core/SineCosine.h"
#include "support/ValueCode.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <string>

enum class Trigonometric { Sine, Cosine };

inline const char *NameOf(Trigonometric function)
{
    return function == Trigonometric::Sine ? "SineFields" : "CosineFields";
}

// A finite, nonzero MPFR number of at most 64 bits as extended fields.
inline ExtendedFields FieldsOf(const mpfr_t value)
{
    mpz_t significand;
    mpz_init(significand);
    // value = significand 2^scale, |significand| < 2^64 at this precision
    const mpfr_exp_t scale = mpfr_get_z_2exp(significand, value);
    const size_t bits = mpz_sizeinbase(significand, 2);
    uint64_t word = 0;
    mpz_export(&word, nullptr, -1, sizeof word, 0, 0, significand);
    mpz_clear(significand);
    const auto exponent = static_cast<long>(scale) + static_cast<long>(bits) - 1;
    return {mpfr_signbit(value) != 0, static_cast<uint16_t>(exponent + kExtendedExponentBias),
            word << (64 - bits)};
}

// Zero keeps its sign; anything else goes through FieldsOf.
inline ExtendedFields FieldsOfResult(const mpfr_t value)
{
    return mpfr_zero_p(value) ? ExtendedFields{mpfr_signbit(value) != 0, 0, 0} : FieldsOf(value);
}

// The sine and the cosine of one argument, from one reduction.
class MpfrSineCosine
{
public:
    MpfrSineCosine()
    {
        mpfr_init2(argument_, 53);
        mpfr_inits2(64, sine_, cosine_, nullptr);
    }
    ~MpfrSineCosine() { mpfr_clears(argument_, sine_, cosine_, nullptr); }
    MpfrSineCosine(const MpfrSineCosine &) = delete;
    MpfrSineCosine &operator=(const MpfrSineCosine &) = delete;

    void Evaluate(double x)
    {
        mpfr_set_d(argument_, x, MPFR_RNDN); // exact
        mpfr_sin_cos(sine_, cosine_, argument_, MPFR_RNDN);
    }
    ExtendedFields Sine() const { return FieldsOfResult(sine_); }
    ExtendedFields Cosine() const { return FieldsOfResult(cosine_); }

private:
    mpfr_t argument_, sine_, cosine_;
};

inline ExtendedFields OwnFields(Trigonometric function, double x)
{
    return function == Trigonometric::Sine ? SineFields(x) : CosineFields(x);
}

inline std::string Describe(const ExtendedFields &fields)
{
    char text[64];
    std::snprintf(text, sizeof text, "{%s, 0x%04X, 0x%016llX}", fields.negative ? "true" : "false",
                  static_cast<unsigned>(fields.biasedExponent),
                  static_cast<unsigned long long>(fields.significand));
    return text;
}

// Compares sine and cosine of many arguments with MPFR's; reports the first
// few disagreements one by one, and how many there were in all.
class MpfrComparison
{
public:
    ~MpfrComparison()
    {
        if (disagreements_ > kReported)
            ADD_FAILURE() << disagreements_ << " disagreements in " << comparisons_
                          << " comparisons, the first " << kReported << " reported above";
        testing::Test::RecordProperty("comparisons", std::to_string(comparisons_));
    }

    void CheckBoth(double x)
    {
        reference_.Evaluate(x);
        Compare(Trigonometric::Sine, x, reference_.Sine());
        Compare(Trigonometric::Cosine, x, reference_.Cosine());
    }

    int64_t Comparisons() const { return comparisons_; }

private:
    void Compare(Trigonometric function, double x, const ExtendedFields &reference)
    {
        ++comparisons_;
        const ExtendedFields own = OwnFields(function, x);
        if (own == reference)
            return;
        if (++disagreements_ <= kReported)
            ADD_FAILURE() << NameOf(function) << "(" << DoubleCode(x) << ") is " << Describe(own)
                          << ", MPFR gives " << Describe(reference);
    }

    static constexpr int64_t kReported = 20;
    MpfrSineCosine reference_;
    int64_t comparisons_ = 0;
    int64_t disagreements_ = 0;
};
