#pragma once
// The scene of one redraw: the control net and the isoparametric curves.

#include "Surface.h"

// The samples of one surface parameter: from 0 by accumulated steps while the
// value is at most 1 + step (that bound in extended precision). With the step
// 0.05 these are 0, 0.05, ..., 1.0000000000000002: 21 values.
struct ParameterSamples {
    double values[SurfaceGrid::kMaxSamples];
    int count = 0;
};
ParameterSamples SampleParameter(double step);
