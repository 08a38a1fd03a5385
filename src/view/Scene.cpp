#include "view/Scene.h"

#include "core/Extended.h"

namespace
{

constexpr double kParameterStep = 0.05;

// Each distinct parameter pair is evaluated once per redraw; the curves of
// both families read their points from here.
SurfaceGrid surfaceGrid;

void DrawNet(ViewWindow &view)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            view.Points[j] = ControlNet[i][j];
        view.PenPolyline(view.Points, 4, kNetRowColour);
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            view.Points[i] = ControlNet[i][j];
        view.PenPolyline(view.Points, 4, kNetColumnColour);
    }
}

void DrawCurve(ViewWindow &view, int count)
{
    view.PixelPolyline(view.Points, uint16_t(count), kCurveColour);
}

// Both families use the same samples for u and for v.
void DrawCurvesOfConstantU(ViewWindow &view, const ParameterSamples &samples)
{
    for (int a = 0; a < samples.count; ++a) {
        for (int b = 0; b < samples.count; ++b)
            view.Points[b] = surfaceGrid.At(a, b);
        DrawCurve(view, samples.count);
    }
}

void DrawCurvesOfConstantV(ViewWindow &view, const ParameterSamples &samples)
{
    for (int b = 0; b < samples.count; ++b) {
        for (int a = 0; a < samples.count; ++a)
            view.Points[a] = surfaceGrid.At(a, b);
        DrawCurve(view, samples.count);
    }
}

} // namespace

ParameterSamples SampleParameter(double step)
{
    ParameterSamples samples;
    for (double p = 0; p <= 1.0L + step && samples.count < SurfaceGrid::kMaxSamples;
         p = Store(Extended(p) + step))
        samples.values[samples.count++] = p;
    return samples;
}

void DrawScene(ViewWindow &view, double alpha, double beta)
{
    view.Y2 = WindowRule(view.X1, view.X2, view.Y1, view.Image->height(), view.Image->width());
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(alpha, beta);
    DrawNet(view);
    const ParameterSamples samples = SampleParameter(kParameterStep);
    surfaceGrid.Evaluate(CurrentModel(), samples.values, samples.count, samples.values,
                         samples.count);
    DrawCurvesOfConstantU(view, samples);
    DrawCurvesOfConstantV(view, samples);
    view.Image->Repaint();
}
