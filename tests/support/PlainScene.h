#pragma once
// One redraw drawn the plain way, the reference the program's redraw
// (view/Scene.h) is held against bitmap for bitmap and fault for fault: the
// clearing, the top edge, the window's mapping, the view's coefficients, the
// projection, the rounding to pixels, the 1-pixel line and the pen's line,
// the polylines and the loops of the scene, each written out here in its
// plain steps, one point after another, and every surface point from the
// literal evaluation. It shares none of the program's drawing, mapping,
// projection or scene code; of the program it takes only the arithmetic (the
// extended format, its stores and checked operations, the sine and cosine),
// the reading of the entries, the plain value types and the names of the
// redraw's steps. The pen is Qt's (support/PlainPen.h).
//
// A fault stops it where the program's redraw stops, keeping what was drawn.

#include "core/Extended.h"
#include "core/ExtendedFormat.h"
#include "core/FloatEnvironment.h"
#include "core/SceneParameters.h"
#include "core/SineCosine.h"
#include "support/LiteralSurface.h"
#include "support/PlainPen.h"
#include "view/Scene.h" // RedrawStep

#include <QImage>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace plain
{

// How far a redraw came: as RedrawOutcome tells it.
struct Outcome {
    std::optional<FloatFault> fault;
    RedrawStep step = RedrawStep::ReadingParameters;
    int polyline = 0;
};

inline constexpr Colour kWhite{255, 255, 255}, kRowRed{200, 0, 0}, kColumnGreen{0, 180, 0},
    kCurveBlue{0, 0, 200};

// Scales and offsets of the world window on the image.
struct Mapping {
    double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
};

// The plane coefficients of world x, y and z: x1n is the plane x, x2n the
// plane y of world axis n.
struct Axonometry {
    double x11 = 0, x21 = 0, x12 = 0, x22 = 0, x13 = 0, x23 = 0;
};

// Every pixel in the colour, row by row.
inline void Clear(QImage &bitmap, Colour colour)
{
    for (int row = 0; row < bitmap.height(); ++row)
        for (int column = 0; column < bitmap.width(); ++column)
            bitmap.setPixel(column, row, qRgb(colour.R, colour.G, colour.B));
}

// Y1 + ((X2 - X1) * height) / width, in this order, rounded once.
inline double TopEdge(double x1, double x2, double y1, int height, int width)
{
    const Extended difference = Extended(x2) - x1;
    const Extended product = difference * height;
    const Extended quotient = Divide(product, Extended(width));
    return Store(quotient + y1);
}

inline Mapping WindowOnImage(double x1, double x2, double y1, double y2, int width, int height)
{
    Mapping m;
    m.scaleX = Store(Divide(Extended(width), Extended(x2) - x1));
    m.scaleY = Store(Divide(Extended(height), Extended(y2) - y1));
    m.offsetX = Store(-Extended(x1) * m.scaleX);
    m.offsetY = Store(Extended(y2) * m.scaleY);
    return m;
}

inline int32_t PixelX(const Mapping &m, double x)
{
    return RoundToInt32(Extended(m.scaleX) * x + m.offsetX);
}

inline int32_t PixelY(const Mapping &m, double y)
{
    return RoundToInt32(Extended(m.offsetY) - Extended(m.scaleY) * y);
}

// q - p.
inline Point3D Difference(const Point3D &p, const Point3D &q)
{
    return {Store(Extended(q.x) - p.x), Store(Extended(q.y) - p.y), Store(Extended(q.z) - p.z)};
}

inline double ScalarProduct(const Point3D &p, const Point3D &q)
{
    return Store((Extended(p.x) * q.x + Extended(p.y) * q.y) + Extended(p.z) * q.z);
}

inline double Length(const Point3D &p)
{
    return Store(SquareRoot((Extended(p.x) * p.x + Extended(p.y) * p.y) + Extended(p.z) * p.z));
}

// The cosine of the angle between p and q: the dot product, |p|, the first
// quotient, |q|, the second.
inline double CosineBetween(const Point3D &p, const Point3D &q)
{
    const double dot = ScalarProduct(p, q);
    const double lengthP = Length(p);
    const Extended first = Divide(Extended(dot), Extended(lengthP));
    const double lengthQ = Length(q);
    return Store(Divide(first, Extended(lengthQ)));
}

inline double Radians(double degrees)
{
    const Extended pi = FromFields<Extended>({false, 0x4000, 0xC90FDAA22168C235});
    const Extended oneOver180 = FromFields<Extended>({false, 0x3FF7, 0xB60B60B60B60B60B});
    return Store((Extended(degrees) * pi) * oneOver180);
}

// The view from the horizontal angle alpha and the vertical angle beta, in
// degrees, through the plane at the unit viewing direction D: its
// intercepts with the axes and the cosines of four angles of the triangles
// between them, D and the origin.
inline Axonometry View(double alpha, double beta)
{
    double h = alpha;
    if (h > 90)
        h = h - 90;
    if (h > 90)
        h = h - 90;
    const double theta = Radians(h), phi = Radians(beta);
    const Point3D d{Store(Cosine(theta) * Cosine(phi)), Store(Sine(theta) * Cosine(phi)),
                    Store(Sine(phi))};
    const Point3D ix{Store(Divide(Extended(1), Extended(d.x))), 0, 0};
    const Point3D iy{0, Store(Divide(Extended(1), Extended(d.y))), 0};
    const Point3D iz{0, 0, Store(Divide(Extended(1), Extended(d.z)))};
    const Point3D origin{0, 0, 0};
    const double c1 = CosineBetween(Difference(d, ix), Difference(d, iz));
    const double c2 = CosineBetween(Difference(d, iy), Difference(d, iz));
    const double c3 = CosineBetween(Difference(ix, origin), Difference(ix, d));
    const double c4 = CosineBetween(Difference(iy, origin), Difference(iy, d));
    Axonometry a;
    a.x11 = Store(SquareRoot(1 - Extended(c1) * c1) * -Extended(c3));
    a.x21 = Store(Extended(c3) * c1);
    a.x12 = Store(SquareRoot(1 - Extended(c2) * c2) * c4);
    a.x22 = Store(Extended(c4) * c2);
    a.x13 = 0;
    a.x23 = Store(Cosine(phi));
    if (alpha >= 270) {
        a.x11 = -a.x11;
        a.x22 = -a.x22;
    } else if (alpha > 90) {
        // A quarter turn for each 90 degrees taken off above.
        double k = alpha;
        do {
            k = k - 90;
            a = {.x11 = -a.x12, .x21 = -a.x22, .x12 = a.x11, .x22 = a.x21, .x13 = 0, .x23 = a.x23};
        } while (k > 90);
    }
    return a;
}

inline PlanePoint Project(const Axonometry &a, const Point3D &p)
{
    return {Store((Extended(a.x11) * p.x + Extended(a.x12) * p.y) + Extended(a.x13) * p.z),
            Store((Extended(a.x21) * p.x + Extended(a.x22) * p.y) + Extended(a.x23) * p.z)};
}

// The 1-pixel line: nothing unless both ends lie on the image; else, from
// the left end L (the first end when the line is upright), one pixel for
// each of the n + 1 steps i along the longer axis, the shorter coordinate
// i * m / n steps from L's towards the other end's, rounded to the nearest
// integer, a half towards L.
inline void Line(QImage &bitmap, PixelPoint p, PixelPoint q, Colour colour)
{
    const auto inside = [&](PixelPoint a) {
        return a.x >= 0 && a.x < bitmap.width() && a.y >= 0 && a.y < bitmap.height();
    };
    if (!inside(p) || !inside(q))
        return;
    if (q.x < p.x)
        std::swap(p, q);
    const int64_t dx = q.x - p.x, dy = q.y - p.y, up = dy < 0 ? -1 : 1;
    const bool alongColumns = dx >= std::abs(dy);
    const int64_t n = alongColumns ? dx : std::abs(dy), m = alongColumns ? std::abs(dy) : dx;
    for (int64_t i = 0; i <= n; ++i) {
        const int64_t k = n == 0 ? 0 : (2 * i * m + n - 1) / (2 * n);
        const int64_t column = p.x + (alongColumns ? i : k);
        const int64_t row = p.y + up * (alongColumns ? k : i);
        bitmap.setPixel(int(column), int(row), qRgb(colour.R, colour.G, colour.B));
    }
}

// What a segment's drawing needs: the bitmap, the mapping and the view.
struct Canvas {
    QImage &bitmap;
    Mapping mapping;
    Axonometry view;
};

// Both ends projected, then the first end's column and row, then the
// second's: the first fault of these steps is the segment's.
inline std::array<PixelPoint, 2> SegmentPixels(const Canvas &canvas, const Point3D &p,
                                               const Point3D &q)
{
    const PlanePoint a = Project(canvas.view, p);
    const PlanePoint b = Project(canvas.view, q);
    const int32_t x1 = PixelX(canvas.mapping, a.x), y1 = PixelY(canvas.mapping, a.y);
    const int32_t x2 = PixelX(canvas.mapping, b.x), y2 = PixelY(canvas.mapping, b.y);
    return {PixelPoint{x1, y1}, PixelPoint{x2, y2}};
}

using PointBuffer = std::array<Point3D, 801>;

// count - 1 segments, each from point k to point k + 1.
inline void PenPolyline(Canvas &canvas, const PointBuffer &points, int count, Colour colour)
{
    for (int k = 0; k + 1 < count; ++k) {
        const auto [from, to] = SegmentPixels(canvas, points[k], points[k + 1]);
        PlainPenLine(canvas.bitmap, from, to, colour);
    }
}

inline void PixelPolyline(Canvas &canvas, const PointBuffer &points, int count, Colour colour)
{
    for (int k = 0; k + 1 < count; ++k) {
        const auto [from, to] = SegmentPixels(canvas, points[k], points[k + 1]);
        Line(canvas.bitmap, from, to, colour);
    }
}

// Where the drawing is, for the outcome of a fault.
struct Progress {
    RedrawStep step = RedrawStep::ReadingParameters;
    int polyline = 0;

    void Begin(RedrawStep next)
    {
        step = next;
        polyline = 0;
    }
};

inline void DrawNet(Canvas &canvas, const NetTable &net, PointBuffer &buffer, Progress &progress)
{
    progress.Begin(RedrawStep::NetRows);
    for (int i = 0; i < 4; ++i) {
        progress.polyline = i;
        for (int j = 0; j < 4; ++j)
            buffer[j] = net[i][j];
        PenPolyline(canvas, buffer, 4, kRowRed);
    }
    progress.Begin(RedrawStep::NetColumns);
    for (int j = 0; j < 4; ++j) {
        progress.polyline = j;
        for (int i = 0; i < 4; ++i)
            buffer[i] = net[i][j];
        PenPolyline(canvas, buffer, 4, kColumnGreen);
    }
}

// 21 curves of one family: the outer parameter from 0 by steps of 0.05,
// each a double addition, while at most 1 + 0.05; for each the inner one
// likewise, and the surface point at each pair.
inline void DrawCurves(Canvas &canvas, const SurfaceModel &model, bool constantU,
                       PointBuffer &buffer, Progress &progress)
{
    const double step = 0.05;
    progress.Begin(constantU ? RedrawStep::CurvesOfConstantU : RedrawStep::CurvesOfConstantV);
    int curve = 0;
    for (double outer = 0; outer <= 1 + step; outer = outer + step, ++curve) {
        progress.polyline = curve;
        int n = 0;
        for (double inner = 0; inner <= 1 + step; inner = inner + step, ++n)
            buffer[n] = constantU ? literal::SurfacePoint(model, outer, inner)
                                  : literal::SurfacePoint(model, inner, outer);
        PixelPolyline(canvas, buffer, n, kCurveBlue);
    }
}

inline void DrawScene(QImage &bitmap, const SceneParameters &scene, Progress &progress)
{
    progress.Begin(RedrawStep::DerivingTheTopEdge);
    const double y2 = TopEdge(scene.X1, scene.X2, scene.Y1, bitmap.height(), bitmap.width());
    progress.Begin(RedrawStep::SettingTheWindow);
    Canvas canvas{bitmap, {}, {}};
    canvas.mapping =
        WindowOnImage(scene.X1, scene.X2, scene.Y1, y2, bitmap.width(), bitmap.height());
    progress.Begin(RedrawStep::SettingTheView);
    canvas.view = View(scene.Alpha, scene.Beta);
    PointBuffer buffer{};
    DrawNet(canvas, scene.Model.net, buffer, progress);
    DrawCurves(canvas, scene.Model, true, buffer, progress);
    DrawCurves(canvas, scene.Model, false, buffer, progress);
    progress.Begin(RedrawStep::Done);
}

// One press of Start with the entries, into a 24-bit bitmap (view/Picture.h's
// format): the entries read, the bitmap cleared to white, the scene drawn. A
// fault while reading leaves the bitmap as it was.
inline Outcome Redraw(QImage &bitmap, const ParameterEntries &entries)
{
    const FloatEnvironmentGuard arithmeticState;
    Progress progress;
    try {
        const SceneParameters scene = ReadParameters(entries);
        Clear(bitmap, kWhite);
        DrawScene(bitmap, scene, progress);
    } catch (const FloatError &error) {
        return {error.fault(), progress.step, progress.polyline};
    }
    return {std::nullopt, progress.step, progress.polyline};
}

// The picture of the program's start: 500 x 505 pixels, white.
inline QImage StartPicture()
{
    QImage bitmap(500, 505, QImage::Format_BGR888);
    Clear(bitmap, kWhite);
    return bitmap;
}

// The picture of the program's start and one press of Start.
inline QImage Rendering(const ParameterEntries &entries)
{
    QImage bitmap = StartPicture();
    Redraw(bitmap, entries);
    return bitmap;
}

} // namespace plain
