/*
 * Draws a scene into the view: first the 4 x 4 net, then two families of curves across the
 * surface. PrepareForScenes sizes and clears the image; DrawScene then sets the window and the
 * angles before any line is drawn. view.Points is a shared buffer, refilled before each polyline.
 */
#include "view/Scene.h"

#include "core/Extended.h"

namespace
{

constexpr double kParameterStep = 0.05;

void DrawNet(ViewWindow &view, const NetTable &net)
{
    // Four polylines along the rows, then four along the columns, each through four points.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            view.Points[j] = net[i][j];
        view.PenPolyline(view.Points, 4, kNetRowColour);
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            view.Points[i] = net[i][j];
        view.PenPolyline(view.Points, 4, kNetColumnColour);
    }
}

void DrawCurve(ViewWindow &view, int count)
{
    view.PixelPolyline(view.Points, uint16_t(count), kCurveColour);
}

// Both families use the same samples for u and for v.
void DrawCurvesOfConstantU(ViewWindow &view, const SurfaceGrid &grid,
                           const ParameterSamples &samples)
{
    for (int a = 0; a < samples.count; ++a) {
        for (int b = 0; b < samples.count; ++b)
            view.Points[b] = grid.At(a, b);
        DrawCurve(view, samples.count);
    }
}

void DrawCurvesOfConstantV(ViewWindow &view, const SurfaceGrid &grid,
                           const ParameterSamples &samples)
{
    for (int b = 0; b < samples.count; ++b) {
        for (int a = 0; a < samples.count; ++a)
            view.Points[a] = grid.At(a, b);
        DrawCurve(view, samples.count);
    }
}

} // namespace

ParameterSamples SampleParameter(double step)
{
    ParameterSamples samples;
    // The bound lies one step past 1, at 1.05 for a step of 0.05, so rounding built up in p cannot
    // lose the sample near 1; a sample beyond 1 may get in as well. The cap on the count also ends
    // the loop for a step of 0.
    for (double p = 0; p <= Extended(1) + step && samples.count < SurfaceGrid::kMaxSamples;
         p = Store(Extended(p) + step))
        samples.values[samples.count++] = p;
    return samples;
}

void PrepareForScenes(ViewWindow &view)
{
    view.PrepareImage(kImageWidth, kImageHeight);
    view.ClearImage(kBackground);
    view.Image->canvas().Pen.width = 2;
}

void DrawScene(ViewWindow &view, const SceneParameters &scene)
{
    view.X1 = scene.X1;
    view.X2 = scene.X2;
    view.Y1 = scene.Y1;
    // The top edge follows from the other three and the image's height and width, so the image
    // must have its size by now.
    view.Y2 = WindowRule(view.X1, view.X2, view.Y1, view.Image->height(), view.Image->width());
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(scene.Alpha, scene.Beta);
    DrawNet(view, scene.Model.net);
    const ParameterSamples samples = SampleParameter(kParameterStep);
    // Each distinct parameter pair is evaluated once; the curves of both
    // families read their points from here.
    SurfaceGrid grid;
    // The same samples serve as both parameters, so At(a, b) pairs value a with value b.
    grid.Evaluate(scene.Model, samples.values, samples.count, samples.values, samples.count);
    DrawCurvesOfConstantU(view, grid, samples);
    DrawCurvesOfConstantV(view, grid, samples);
    view.Image->Repaint();
}
