#pragma once
// The picture of a redraw as a value of its own, with no window: the 24-bit
// bitmap with its pen, the world window's mapping onto the bitmap, the
// projection and the polyline buffer, and the drawing primitives that use
// them. The view window shows a picture; --render writes one to a file. A
// copy is a picture of its own: the bitmap is shared until either writes.

#include "core/Axonometry.h"
#include "core/Colour.h"
#include "core/Geometry.h"
#include "core/WindowMapping.h"
#include "view/CanvasPen.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

// The image every scene is drawn into.
inline constexpr int32_t kImageWidth = 500, kImageHeight = 505;

// Where a scene stages one polyline at a time.
using PointBuffer = std::array<Point3D, 801>;

// The plane rectangle the image shows: its left, right, bottom and top edges.
struct WorldWindow {
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    bool operator==(const WorldWindow &) const = default;
};

class Picture
{
public:
    // A white bitmap of this size.
    explicit Picture(int32_t width = kImageWidth, int32_t height = kImageHeight);

    const QImage &Bitmap() const { return bitmap_; }
    int32_t Width() const { return bitmap_.width(); }
    int32_t Height() const { return bitmap_.height(); }

    // Every pixel in the colour.
    void ClearImage(Colour colour);

    // Derives the window's mapping onto the bitmap. X1 == X2 (or Y1 == Y2)
    // raises the division-by-zero error.
    void SetWindow(const WorldWindow &window);
    // Computes the projection for the two viewing angles in degrees.
    void SetView(double alpha, double beta);
    // A projection of one's own in place of SetView's: one that drops z, say.
    void SetProjection(const ProjectionCoefficients &projection) { projection_ = projection; }

    // The mapping the last SetWindow derived; all zero before the first.
    const WindowMapping &Mapping() const { return mapping_; }
    // The pixel a world point is drawn at: projected, mapped and rounded.
    PixelPoint PixelOf(const Point3D &p) const;

    // Where a scene stages the points of its next polyline.
    PointBuffer &Points() { return points_; }
    const PointBuffer &Points() const { return points_; }

    // The program's own 1-pixel line, left out when an end lies outside.
    void DrawLine(PixelPoint p, PixelPoint q, Colour colour);
    void PenSegment(const Point3D &p, const Point3D &q, Colour colour);
    void PixelSegment(const Point3D &p, const Point3D &q, Colour colour);
    // count - 1 segments through the first count staged points, each inner
    // point projected and mapped once; nothing for a count below 2. A count
    // beyond the buffer is a fault of the caller, which stops the program.
    void PenPolyline(uint16_t count, Colour colour);
    void PixelPolyline(uint16_t count, Colour colour);

    // The part of the bitmap written since the last call, which the screen
    // has yet to be shown; empty when nothing was.
    QRect TakeChangedArea() { return std::exchange(changed_, PixelArea()).Rect(); }
    // Whether the pen has drawn since the last clearing (a line wholly
    // outside the bitmap's reach draws nothing).
    bool PenDrawn() const { return penDrawn_; }

    CanvasPen Pen;

private:
    void Changed(const PixelArea &area);
    // The rectangle spanned by a line of the rasteriser.
    void ChangedBetween(PixelPoint p, PixelPoint q);
    void PenLine(PixelPoint from, PixelPoint to);

    WindowMapping mapping_;
    ProjectionCoefficients projection_;
    PointBuffer points_{};
    QImage bitmap_;
    PixelArea changed_;
    // Outside this area every pixel holds the colour of the last clearing,
    // when there was one: the next clearing in the same colour writes only
    // what lies inside.
    PixelArea drawn_;
    std::optional<Colour> clearedTo_;
    bool penDrawn_ = false;
};
