#pragma once
// The scene drawn the long way: every surface point of both curve families
// evaluated one by one with the literal evaluation, in drawing order. The
// yardstick for the program's redraw, bitmap for bitmap and error for error.

#include "panel/ControlPanel.h"
#include "support/LiteralSurface.h"
#include "toolkit/ErrorReport.h"

namespace literal
{

inline void DrawScene(TDraw3D &view, double alpha, double beta)
{
    view.Y2 = WindowRule(view.X1, view.X2, view.Y1, view.Image->height(), view.Image->width());
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(alpha, beta);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            view.PointBuf[j] = ControlNet[i][j];
        view.PenPolyline(view.PointBuf, 4, {200, 0, 0});
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            view.PointBuf[i] = ControlNet[i][j];
        view.PenPolyline(view.PointBuf, 4, {0, 180, 0});
    }
    view.StepU = 0.05;
    view.StepV = 0.05;
    for (view.U = 0; view.U <= 1.0L + view.StepU; view.U = Store(view.U + Extended(view.StepU))) {
        int n = 0;
        for (view.V = 0; view.V <= 1.0L + view.StepV; view.V = Store(view.V + Extended(view.StepV)))
            view.PointBuf[n++] = SurfacePoint(view.U, view.V);
        view.PixelPolyline(view.PointBuf, uint16_t(n), {0, 0, 200});
    }
    for (view.V = 0; view.V <= 1.0L + view.StepV; view.V = Store(view.V + Extended(view.StepV))) {
        int n = 0;
        for (view.U = 0; view.U <= 1.0L + view.StepU; view.U = Store(view.U + Extended(view.StepU)))
            view.PointBuf[n++] = SurfacePoint(view.U, view.V);
        view.PixelPolyline(view.PointBuf, uint16_t(n), {0, 0, 200});
    }
    view.Image->Repaint();
}

// Construction with the literal scene: read, clear, draw; errors reported as
// the program reports them.
inline void Redraw(TControl_Panel &panel)
{
    RunHandler([&] {
        panel.ReadParameters();
        Draw3D->ClearImage({255, 255, 255});
        literal::DrawScene(*Draw3D, Alfa, Beta);
    });
}

} // namespace literal
