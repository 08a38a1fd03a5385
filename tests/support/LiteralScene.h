#pragma once
// The scene drawn the long way: every surface point of both curve families
// evaluated one by one with the literal evaluation, in drawing order. The
// yardstick for the program's redraw, bitmap for bitmap and error for error.

#include "panel/ControlPanel.h"
#include "support/LiteralSurface.h"
#include "toolkit/ErrorReport.h"
#include "view/Scene.h"

namespace literal
{

inline void DrawScene(ViewWindow &view, const SceneParameters &scene)
{
    view.X1 = scene.X1;
    view.X2 = scene.X2;
    view.Y1 = scene.Y1;
    view.Y2 = WindowRule(view.X1, view.X2, view.Y1, view.Image->height(), view.Image->width());
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(scene.Alpha, scene.Beta);
    const SurfaceModel &model = scene.Model;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            view.Points[j] = model.net[i][j];
        view.PenPolyline(view.Points, 4, kNetRowColour);
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            view.Points[i] = model.net[i][j];
        view.PenPolyline(view.Points, 4, kNetColumnColour);
    }
    const double step = 0.05;
    for (double u = 0; u <= Extended(1) + step; u = Store(u + Extended(step))) {
        int n = 0;
        for (double v = 0; v <= Extended(1) + step; v = Store(v + Extended(step)))
            view.Points[n++] = literal::SurfacePoint(model, u, v);
        view.PixelPolyline(view.Points, uint16_t(n), kCurveColour);
    }
    for (double v = 0; v <= Extended(1) + step; v = Store(v + Extended(step))) {
        int n = 0;
        for (double u = 0; u <= Extended(1) + step; u = Store(u + Extended(step)))
            view.Points[n++] = literal::SurfacePoint(model, u, v);
        view.PixelPolyline(view.Points, uint16_t(n), kCurveColour);
    }
    view.Image->Repaint();
}

// Redraw with the literal scene: read, clear, draw; errors reported as
// the program reports them.
inline void Redraw(ControlPanel &panel)
{
    RunHandler([&] {
        const SceneParameters scene = ReadParameters(panel.Entries());
        panel.View().ClearImage(kBackground);
        literal::DrawScene(panel.View(), scene);
    });
}

} // namespace literal
