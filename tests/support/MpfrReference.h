#pragma once
// The yardstick for the program's own sine and cosine: MPFR's, correctly
// rounded to a 64-bit significand, given as the fields of the extended
// format, so that the comparison needs no long double of the platform. A
// failure shows the argument as a hexadecimal literal and both results as
// fields, ready to paste back as a case.

#include "core/ExtendedFormat.h"
#include "core/SineCosine.h"
#include "support/MpfrExtended.h"
#include "support/ValueCode.h"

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

// A result of at most 64 bits as extended fields, through the tests' one
// bridge from MPFR to the format.
inline ExtendedFields FieldsOfResult(mpfr_srcptr value)
{
    return mpfr_extended::Get(value);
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
            ADD_FAILURE() << NameOf(function) << "(" << DoubleCode(x) << ") is " << FieldsCode(own)
                          << ", MPFR gives " << FieldsCode(reference);
    }

    static constexpr int64_t kReported = 20;
    MpfrSineCosine reference_;
    int64_t comparisons_ = 0;
    int64_t disagreements_ = 0;
};
