#pragma once
// The view window: the 24-bit image every scene is drawn into, and the state
// of the 3-D view (world window and its mapping to pixels, axonometric
// matrix, polyline buffer) with the drawing primitives that use it.

#include "core/Axonometry.h"
#include "core/Colour.h"
#include "core/Geometry.h"
#include "core/WindowMapping.h"
#include "toolkit/BevelPanel.h"
#include "toolkit/ImageView.h"
#include "toolkit/PictureActions.h"

#include <QWidget>

#include <array>
#include <cstdint>

// Where a scene stages one polyline at a time.
using PointBuffer = std::array<Point3D, 801>;

class ViewWindow : public QWidget
{
    Q_OBJECT
public:
    ViewWindow();

    BevelPanel *Frame = nullptr; // the raised edge around the image
    ImageView *Image = nullptr;
    PictureActions *Actions = nullptr;     // copying and saving the picture
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0; // world window
    WindowMapping Mapping;
    AxoMatrix Axonometry;
    PointBuffer Points{};

    void PrepareImage(int32_t width, int32_t height);
    void ClearImage(Colour colour);

    void SetWindow(double x1, double x2, double y1, double y2);
    int32_t PixelX(double x) const { return MapPixelX(Mapping, x); }
    int32_t PixelY(double y) const { return MapPixelY(Mapping, y); }

    void SetView(double alpha, double beta) { SetAxonometry(Axonometry, alpha, beta); }
    PlanePoint Project(const Point3D &P) const { return ProjectPoint(Axonometry, P); }

    void DrawLine(PixelPoint P, PixelPoint Q, Colour colour);
    void PenSegment(const Point3D &P, const Point3D &Q, Colour colour);
    // PixelPolyline maps each inner point once instead of going through this.
    void PixelSegment(const Point3D &P, const Point3D &Q, Colour colour);
    void PenPolyline(const PointBuffer &points, uint16_t count, Colour colour);
    void PixelPolyline(const PointBuffer &points, uint16_t count, Colour colour);

private:
    // Both ends of a segment, projected and mapped to pixels in this order:
    // x1, y1, x2, y2.
    std::array<PixelPoint, 2> SegmentPixels(const Point3D &P, const Point3D &Q) const;
    PixelPoint PixelOf(const PlanePoint &p) const;
};
