#include "view/Scene.h"

#include "core/Extended.h"

namespace
{

constexpr TColour kDarkRed{200, 0, 0};
constexpr TColour kGreen{0, 180, 0};
constexpr TColour kDarkBlue{0, 0, 200};
constexpr double kParameterStep = 0.05;

// Each distinct parameter pair is evaluated once per redraw; the curves of
// both families read their points from here.
SurfaceGrid surfaceGrid;

void DrawNet(TDraw3D &view)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            view.PointBuf[j] = ControlNet[i][j];
        view.PenPolyline(view.PointBuf, 4, kDarkRed);
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            view.PointBuf[i] = ControlNet[i][j];
        view.PenPolyline(view.PointBuf, 4, kGreen);
    }
}

void DrawCurve(TDraw3D &view, int count)
{
    view.PixelPolyline(view.PointBuf, uint16_t(count), kDarkBlue);
}

void DrawCurvesOfConstantU(TDraw3D &view, const ParameterSamples &us, const ParameterSamples &vs)
{
    for (int a = 0; a < us.count; ++a) {
        view.U = us.values[a];
        for (int b = 0; b < vs.count; ++b) {
            view.V = vs.values[b];
            view.PointBuf[b] = surfaceGrid.At(a, b);
        }
        DrawCurve(view, vs.count);
    }
}

void DrawCurvesOfConstantV(TDraw3D &view, const ParameterSamples &us, const ParameterSamples &vs)
{
    for (int b = 0; b < vs.count; ++b) {
        view.V = vs.values[b];
        for (int a = 0; a < us.count; ++a) {
            view.U = us.values[a];
            view.PointBuf[a] = surfaceGrid.At(a, b);
        }
        DrawCurve(view, us.count);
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

void DrawScene(TDraw3D &view, double alpha, double beta)
{
    view.Y2 = WindowRule(view.X1, view.X2, view.Y1, view.Image->height(), view.Image->width());
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(alpha, beta);
    DrawNet(view);
    view.StepU = kParameterStep;
    view.StepV = kParameterStep;
    const ParameterSamples us = SampleParameter(view.StepU);
    const ParameterSamples vs = SampleParameter(view.StepV);
    surfaceGrid.Evaluate(CurrentModel(), us.values, us.count, vs.values, vs.count);
    DrawCurvesOfConstantU(view, us, vs);
    DrawCurvesOfConstantV(view, us, vs);
    view.Image->Repaint();
}
