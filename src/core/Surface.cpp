#include "core/Surface.h"

#include "core/Extended.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{

// B_k(t) before its rounding to double; the factors are multiplied in this
// order because the rounding of the result depends on it.
Extended UnroundedBernstein(int32_t k, double t)
{
    const Extended x = t;
    const Extended rest = 1 - x;
    switch (k) {
    case 0:
        return (rest * rest) * rest;
    case 1:
        return ((3 * x) * rest) * rest;
    case 2:
        return ((3 * x) * x) * rest;
    case 3:
        return (x * x) * x;
    }
    return 0;
}

// One term of the normalising sum, which is also the numerator of the basis
// value of the same net point.
inline Extended WeightedProduct(double bernsteinU, double bernsteinV, double weight)
{
    return (Extended(bernsteinU) * bernsteinV) * weight;
}

// coordinate + basis × net coordinate, rounded to double without a check.
inline double UncheckedMultiplyAdd(double coordinate, Extended basis, double netCoordinate)
{
    return RoundToDoubleUnchecked(coordinate + basis * netCoordinate);
}

// Adds basis × net point to p, each coordinate stored on its own.
inline void AddStored(Point3D &p, double basis, const Point3D &netPoint)
{
    p.x = Store(p.x + Extended(basis) * netPoint.x);
    p.y = Store(p.y + Extended(basis) * netPoint.y);
    p.z = Store(p.z + Extended(basis) * netPoint.z);
}

// The normalising sum, with its Bernstein values, checked in the order the
// step-by-step evaluation meets them in its first basis call: B_0(u), then each B_l(v) just
// before its first term, and each later B_k(u) before its row of terms.
double CheckedDenominator(const SurfaceModel &model, double u, double v, double (&bernsteinU)[4],
                          double (&bernsteinV)[4])
{
    double sum = 0;
    const auto addTerm = [&](int k, int l) {
        sum = Store(sum + WeightedProduct(bernsteinU[k], bernsteinV[l], model.weights[k][l]));
    };
    bernsteinU[0] = Bernstein(0, u);
    for (int l = 0; l < 4; ++l) {
        bernsteinV[l] = Bernstein(l, v);
        addTerm(0, l);
    }
    for (int k = 1; k < 4; ++k) {
        bernsteinU[k] = Bernstein(k, u);
        for (int l = 0; l < 4; ++l)
            addTerm(k, l);
    }
    return sum;
}

// The point with every stored value checked, so that a failing point raises the
// error the step-by-step evaluation raises first. That evaluation repeats each
// basis call for the three coordinates, which changes neither a value nor an
// error.
Point3D CheckedPoint(const SurfaceModel &model, double u, double v)
{
    double bernsteinU[4];
    double bernsteinV[4];
    const double denominator = CheckedDenominator(model, u, v, bernsteinU, bernsteinV);
    Point3D p;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Extended numerator =
                WeightedProduct(bernsteinU[i], bernsteinV[j], model.weights[i][j]);
            AddStored(p, Store(Divide(numerator, denominator)), model.net[i][j]);
        }
    }
    return p;
}

// Unchecked rounding turns every fault of the step-by-step evaluation into a
// non-finite sum
// or a non-finite coordinate, which lasts to the end (a zero sum makes the
// first basis value, and so the first x, infinite or not a number). Only such
// a point needs the checked evaluation to find its error; a finite result is
// the step-by-step result to the bit.
bool NeedsCheckedEvaluation(double denominator, const Point3D &p)
{
    return !std::isfinite(denominator) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
           !std::isfinite(p.z);
}

} // namespace

double Bernstein(int32_t k, double t)
{
    return Store(UnroundedBernstein(k, t));
}

double RationalBasis(const SurfaceModel &model, int32_t i, int32_t j, double u, double v)
{
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 4; ++l) {
            const double bernsteinU = Bernstein(k, u);
            const double bernsteinV = Bernstein(l, v);
            sum = Store(sum + WeightedProduct(bernsteinU, bernsteinV, model.weights[k][l]));
        }
    }
    const double bernsteinU = Bernstein(i, u);
    const double bernsteinV = Bernstein(j, v);
    return Store(Divide(WeightedProduct(bernsteinU, bernsteinV, model.weights[i][j]), sum));
}

Point3D SurfacePoint(const SurfaceModel &model, double u, double v)
{
    return CheckedPoint(model, u, v);
}

void SurfaceGrid::Evaluate(const SurfaceModel &model, const double *us, int uCount,
                           const double *vs, int vCount)
{
    assert(0 <= uCount && uCount <= kMaxSamples && 0 <= vCount && vCount <= kMaxSamples);
    model_ = model;
    uCount_ = uCount;
    vCount_ = vCount;
    std::copy(us, us + uCount, us_);
    std::copy(vs, vs + vCount, vs_);
    EvaluateBernstein(us, uCount, bernsteinU_);
    EvaluateBernstein(vs, vCount, bernsteinV_);
    SumDenominators();
    SumPoints();
    MarkPointsNeedingCheckedEvaluation();
}

Point3D SurfaceGrid::At(int a, int b) const
{
    assert(0 <= a && a < uCount_ && 0 <= b && b < vCount_);
    if (needsCheckedEvaluation_[a][b])
        return CheckedPoint(model_, us_[a], vs_[b]);
    return PointAt(a, b);
}

void SurfaceGrid::EvaluateBernstein(const double *ts, int count,
                                    double (&bernstein)[kMaxSamples][4])
{
    for (int n = 0; n < count; ++n)
        for (int k = 0; k < 4; ++k)
            bernstein[n][k] = RoundToDoubleUnchecked(UnroundedBernstein(k, ts[n]));
}

// Term by term over all points at once: the points' sums are independent, so
// the x87 unit works on many of them while each one's rounding completes.
void SurfaceGrid::SumDenominators()
{
    for (int a = 0; a < uCount_; ++a)
        std::fill_n(denominators_[a], vCount_, 0.0);
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 4; ++l) {
            const double weight = model_.weights[k][l];
            for (int a = 0; a < uCount_; ++a) {
                const double bernsteinU = bernsteinU_[a][k];
                double *denominators = denominators_[a];
                for (int b = 0; b < vCount_; ++b)
                    denominators[b] = RoundToDoubleUnchecked(
                        denominators[b] + WeightedProduct(bernsteinU, bernsteinV_[b][l], weight));
            }
        }
    }
}

// Net point by net point over all points at once, for the same reason. A row's
// divisions run before its additions, which keeps each loop's chains short
// enough to overlap. The division loop reads bernsteinV_ (four doubles a step)
// and denominators_ (one a step) and stores after: the shape GCC 12.2 at -O2
// can wrongly record as storing nothing, so that callers drop the call, unless
// built with -fno-ipa-modref -fno-ipa-pure-const (see CMakeLists.txt).
void SurfaceGrid::SumPoints()
{
    for (int a = 0; a < uCount_; ++a) {
        std::fill_n(xs_[a], vCount_, 0.0);
        std::fill_n(ys_[a], vCount_, 0.0);
        std::fill_n(zs_[a], vCount_, 0.0);
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double weight = model_.weights[i][j];
            const Point3D netPoint = model_.net[i][j];
            for (int a = 0; a < uCount_; ++a) {
                const double bernsteinU = bernsteinU_[a][i];
                double bases[kMaxSamples];
                for (int b = 0; b < vCount_; ++b) {
                    const Extended numerator =
                        WeightedProduct(bernsteinU, bernsteinV_[b][j], weight);
                    bases[b] = RoundToDoubleUnchecked(numerator / denominators_[a][b]);
                }
                for (int b = 0; b < vCount_; ++b) {
                    xs_[a][b] = UncheckedMultiplyAdd(xs_[a][b], bases[b], netPoint.x);
                    ys_[a][b] = UncheckedMultiplyAdd(ys_[a][b], bases[b], netPoint.y);
                    zs_[a][b] = UncheckedMultiplyAdd(zs_[a][b], bases[b], netPoint.z);
                }
            }
        }
    }
}

void SurfaceGrid::MarkPointsNeedingCheckedEvaluation()
{
    for (int a = 0; a < uCount_; ++a)
        for (int b = 0; b < vCount_; ++b)
            needsCheckedEvaluation_[a][b] =
                NeedsCheckedEvaluation(denominators_[a][b], PointAt(a, b));
}
