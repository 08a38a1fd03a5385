#pragma once
// The surface evaluation written out the long way, step by step: every basis
// call recomputes all sixteen terms of its normalising sum, and each
// coordinate of each net point calls the basis again. Slow on purpose: it
// is the yardstick the fast evaluation must match bit for bit and error for
// error.

#include "core/Extended.h"
#include "core/Surface.h"

#include <vector>

namespace literal
{

inline double Bernstein(int32_t k, double t)
{
    const Extended x = t;
    switch (k) {
    case 0:
        return Store(((1 - x) * (1 - x)) * (1 - x));
    case 1:
        return Store(((3 * x) * (1 - x)) * (1 - x));
    case 2:
        return Store(((3 * x) * x) * (1 - x));
    case 3:
        return Store((x * x) * x);
    }
    return 0;
}

inline double RationalBasis(const SurfaceModel &model, int32_t i, int32_t j, double u, double v)
{
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 4; ++l) {
            const double bu = Bernstein(k, u);
            const double bv = Bernstein(l, v);
            sum = Store(sum + (Extended(bu) * bv) * model.weights[k][l]);
        }
    }
    const double bu = Bernstein(i, u);
    const double bv = Bernstein(j, v);
    return Store(Divide((Extended(bu) * bv) * model.weights[i][j], sum));
}

inline Point3D SurfacePoint(const SurfaceModel &model, double u, double v)
{
    Point3D p;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            p.x = Store(p.x +
                        Extended(literal::RationalBasis(model, i, j, u, v)) * model.net[i][j].x);
            p.y = Store(p.y +
                        Extended(literal::RationalBasis(model, i, j, u, v)) * model.net[i][j].y);
            p.z = Store(p.z +
                        Extended(literal::RationalBasis(model, i, j, u, v)) * model.net[i][j].z);
        }
    }
    return p;
}

// The scene's parameter samples: 0 advanced by repeated double additions of
// 0.05 while at most 1 + 0.05, which gives 21 values ending just above 1.
inline std::vector<double> SceneSamples()
{
    const double step = 0.05;
    std::vector<double> samples;
    for (double t = 0; t <= 1 + step; t += step)
        samples.push_back(t);
    return samples;
}

} // namespace literal
