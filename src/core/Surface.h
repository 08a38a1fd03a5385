#pragma once
// The rational bicubic Bézier patch: its fixed control net, its weights and its
// evaluation. Intermediates are Extended and a value is rounded to double where
// it is stored, so every point is exact to the last bit and fails with the
// same floating-point error whichever way it is evaluated.

#include "core/Geometry.h"

#include <array>
#include <cstdint>

using WeightTable = std::array<std::array<double, 4>, 4>;
using NetTable = std::array<std::array<Point3D, 4>, 4>;

// The patch's fixed control net, row i and column j; u goes with i, v with j.
// Whole numbers: x depends on the column, y on the row. The net is
// deliberately uneven (x = 40 in column 2, y = -30 in row 1, z = 130 at [1][3]).
inline constexpr NetTable kControlNet = {{
    {{{-150, -150, -100}, {-50, -150, 50}, {40, -150, 50}, {150, -150, -100}}},
    {{{-150, -30, 120}, {-50, -30, 150}, {40, -30, 150}, {150, -30, 130}}},
    {{{-150, 50, 80}, {-50, 50, 150}, {40, 50, 150}, {150, 50, 120}}},
    {{{-150, 150, -200}, {-50, 150, 50}, {40, 150, 50}, {150, 150, -200}}},
}};

// The patch: its net and the weight of each net point, weights[i][j] that of
// net[i][j]. The weights are used as they come, zero and negative ones too.
struct SurfaceModel {
    WeightTable weights{};
    NetTable net = kControlNet;
};

// The cubic Bernstein polynomial B_k(t), k from 0 to 3 (any other k gives 0).
double Bernstein(int32_t k, double t);

// The rational basis function of net point [i][j] at (u, v). Recomputes the
// normalising sum on every call; SurfacePoint and SurfaceGrid form it once per
// point instead.
double RationalBasis(const SurfaceModel &model, int32_t i, int32_t j, double u, double v);

// The point of the patch at (u, v): bit for bit, and error for error, what
// summing RationalBasis(model, i, j, u, v) × net[i][j] coordinate by
// coordinate gives, but with the sum and each basis value computed once.
// The scene draws from a SurfaceGrid instead, which gives the same points many
// at a time.
Point3D SurfacePoint(const SurfaceModel &model, double u, double v);

// The points of the patch at every pair (us[a], vs[b]), each evaluated once and
// many at a time, for the scene that draws the same pairs twice. Nothing is
// allocated.
class SurfaceGrid
{
public:
    static constexpr int kMaxSamples = 32;

    // Evaluates the patch of model. At most kMaxSamples values per axis.
    void Evaluate(const SurfaceModel &model, const double *us, int uCount, const double *vs,
                  int vCount);

    // SurfacePoint(us[a], vs[b]) as of Evaluate. A point where SurfacePoint
    // would fail throws the same FloatError, here, not in Evaluate.
    Point3D At(int a, int b) const;

private:
    void EvaluateBernstein(const double *ts, int count, double (&bernstein)[kMaxSamples][4]);
    void SumDenominators();
    void SumPoints();
    void MarkPointsNeedingCheckedEvaluation();
    Point3D PointAt(int a, int b) const { return {xs_[a][b], ys_[a][b], zs_[a][b]}; }

    SurfaceModel model_;
    int uCount_ = 0;
    int vCount_ = 0;
    double us_[kMaxSamples];
    double vs_[kMaxSamples];
    double bernsteinU_[kMaxSamples][4];
    double bernsteinV_[kMaxSamples][4];
    double denominators_[kMaxSamples][kMaxSamples];
    // Coordinates in separate arrays, so each is stored straight from the x87
    // unit instead of being paired up through SSE registers.
    double xs_[kMaxSamples][kMaxSamples];
    double ys_[kMaxSamples][kMaxSamples];
    double zs_[kMaxSamples][kMaxSamples];
    bool needsCheckedEvaluation_[kMaxSamples][kMaxSamples];
};
