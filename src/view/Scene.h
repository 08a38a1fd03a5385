#pragma once
// The scene of one redraw: the control net and the isoparametric curves of the
// patch, drawn into the view window.

#include "core/Colour.h"
#include "core/SceneParameters.h"
#include "core/Surface.h"
#include "view/ViewWindow.h"

#include <cstdint>

// The image every scene is drawn into, and what it is cleared to.
inline constexpr int32_t kImageWidth = 500, kImageHeight = 505;
inline constexpr Colour kBackground{255, 255, 255};

// The net's rows, its columns, and the curves of the patch.
inline constexpr Colour kNetRowColour{200, 0, 0};    // dark red
inline constexpr Colour kNetColumnColour{0, 180, 0}; // green
inline constexpr Colour kCurveColour{0, 0, 200};     // dark blue

// What the view needs before its first scene: the image sized and white, and
// the pen the net is drawn with 2 pixels wide.
void PrepareForScenes(ViewWindow &view);

// Derives the world window's top edge, sets up the mapping and the
// projection, draws the net (rows red, columns green) and 21 curves of
// constant u and 21 of constant v (blue), and repaints the image. An error
// ends it where it arises, keeping what is drawn.
void DrawScene(ViewWindow &view, const SceneParameters &scene);

// The samples of one surface parameter: from 0 by accumulated steps while the
// value is at most 1 + step (that bound in extended precision). With the step
// 0.05 these are 0, 0.05, ..., 1.0000000000000002: 21 values.
struct ParameterSamples {
    double values[SurfaceGrid::kMaxSamples];
    int count = 0;
};
ParameterSamples SampleParameter(double step);
