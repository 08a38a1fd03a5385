#pragma once
// The view window: the 24-bit image every scene is drawn into, and the state
// of the 3-D view (window mapping, axonometric matrix, loop parameters of a
// scene, polyline buffer) with the drawing primitives that use it.

#include "core/Axonometry.h"
#include "core/SharedTypes.h"
#include "core/WindowMapping.h"
#include "toolkit/BevelPanel.h"
#include "toolkit/ImageView.h"

#include <QWidget>

#include <array>
#include <cstdint>

using TPointBuf = std::array<TPoint3D, 801>;

// The mapping fields ScaleX, ScaleY, OffsetX, OffsetY and the projection
// coefficients Axo11 ... Axo23 come from the two bases.
class TDraw3D : public QWidget, public WindowMapping, public AxoMatrix
{
    Q_OBJECT
public:
    TDraw3D();

    BevelPanel *Panel = nullptr;
    ImageView *Image = nullptr;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0; // world window
    // The surface-parameter loops of a scene: the scene keeps them up to date
    // as it draws, though nothing reads them back.
    double U = 0, StepU = 0, V = 0, StepV = 0;
    TPointBuf PointBuf{};

    int32_t ClientWidth() const { return width(); }
    int32_t ClientHeight() const { return height(); }

    void PrepareImage(int32_t width, int32_t height);
    void ClearImage(TColour colour);

    void SetWindow(double x1, double x2, double y1, double y2);
    int32_t PixelX(double x) const { return MapPixelX(*this, x); }
    int32_t PixelY(double y) const { return MapPixelY(*this, y); }

    void SetView(double alpha, double beta) { SetAxonometry(*this, alpha, beta); }
    TPlanePoint Project(const TPoint3D &P) const { return ProjectPoint(*this, P); }
    TPoint3D VecDiff(const TPoint3D &P, const TPoint3D &Q) const { return ::VecDiff(P, Q); }
    double Dot(const TPoint3D &P, const TPoint3D &Q) const { return ::Dot(P, Q); }
    double Norm(const TPoint3D &P) const { return ::Norm(P); }

    void DrawLine(TPixelPoint P, TPixelPoint Q, TColour colour);
    void PenSegment(const TPoint3D &P, const TPoint3D &Q, TColour colour);
    // PixelPolyline maps each inner point once instead of going through this.
    void PixelSegment(const TPoint3D &P, const TPoint3D &Q, TColour colour);
    void PenPolyline(const TPointBuf &points, uint16_t count, TColour colour);
    void PixelPolyline(const TPointBuf &points, uint16_t count, TColour colour);

private:
    // Both ends of a segment, projected and mapped to pixels in this order:
    // x1, y1, x2, y2.
    std::array<TPixelPoint, 2> SegmentPixels(const TPoint3D &P, const TPoint3D &Q) const;
    TPixelPoint PixelOf(const TPlanePoint &p) const;
};
