#include "view/CanvasPen.h"

#if !QUILLMERE_PEN_IN_ENGINE_STEPS
#include <QPainter>
#include <QPen>
#endif

#include <cmath>
#include <cstddef>
#include <utility>

// The steps below are those of Qt's raster engine for an aliased, solid pen
// wider than one pixel: the line is widened into a rectangle (lengthened by
// half the width at each end for square caps), clipped, its corners snapped
// to 1/64 of a pixel, and its rows filled between edges followed in 16.16
// fixed point. Every rounding is the engine's, in double precision, so that
// the pixels are the same; tests/view/PictureTest.cpp holds them against
// QPainter on random lines.

namespace
{

// Lines reaching further than this beyond the bitmap are clipped to it first:
// the engine works in fixed point and cannot take huge coordinates, and within
// the margin it clips them itself exactly as it would draw them.
constexpr double kClipMargin = 4096;

struct Point {
    double x = 0, y = 0;
};

Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}
[[maybe_unused]] Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}
Point operator*(Point p, double factor)
{
    return {p.x * factor, p.y * factor};
}

// Liang-Barsky clipping of the segment a-b to the rectangle; false when no
// part of it lies inside.
bool ClipToReach(Point &a, Point &b, double left, double top, double right, double bottom)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    double enter = 0, leave = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return false;
    const Point start = a;
    if (enter > 0)
        a = start + Point{dx, dy} * enter;
    if (leave < 1)
        b = start + Point{dx, dy} * leave;
    return true;
}

#if QUILLMERE_PEN_IN_ENGINE_STEPS

// 16.16 fixed point in 64 bits; conversions truncate, and saturate at the
// 32-bit integer range.
using Fixed = int64_t;

Fixed ToFixed(double x)
{
    const double scaled = x * 65536;
    if (scaled > double(INT32_MAX) * 65536)
        return Fixed(INT32_MAX) * 65536;
    if (scaled < double(INT32_MIN) * 65536)
        return Fixed(INT32_MIN) * 65536;
    return Fixed(scaled);
}

// Cuts the line at the rectangle's edges, the left and right ones first,
// each end moved along the line as it stands; false when nothing is left.
bool ClipToRectangle(Point &p, Point &q, double left, double top, double right, double bottom)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
        return false;
    if (p.x < left) {
        if (q.x <= left)
            return false;
        p.y += (q.y - p.y) / (q.x - p.x) * (left - p.x);
        p.x = left;
    } else if (p.x > right) {
        if (q.x >= right)
            return false;
        p.y += (q.y - p.y) / (q.x - p.x) * (right - p.x);
        p.x = right;
    }
    if (q.x < left) {
        q.y += (q.y - p.y) / (q.x - p.x) * (left - q.x);
        q.x = left;
    } else if (q.x > right) {
        q.y += (q.y - p.y) / (q.x - p.x) * (right - q.x);
        q.x = right;
    }
    if (p.y < top) {
        if (q.y <= top)
            return false;
        p.x += (q.x - p.x) / (q.y - p.y) * (top - p.y);
        p.y = top;
    } else if (p.y > bottom) {
        if (q.y >= bottom)
            return false;
        p.x += (q.x - p.x) / (q.y - p.y) * (bottom - p.y);
        p.y = bottom;
    }
    if (q.y < top) {
        q.x += (q.x - p.x) / (q.y - p.y) * (top - q.y);
        q.y = top;
    } else if (q.y > bottom) {
        q.x += (q.x - p.x) / (q.y - p.y) * (bottom - q.y);
        q.y = bottom;
    }
    return true;
}

int FixedToInt(Fixed x)
{
    return int(x >> 16);
}

// x / y, with a huge value of x's sign where y is 0.
double SlopeOf(double x, double y)
{
    if (y == 0)
        return x > 0 ? 1e20 : -1e20;
    return x / y;
}

bool WithinASixtyFourth(double p, double q)
{
    return int((q - p) * 64.) == 0;
}

Point SnappedToSixtyFourths(Point p)
{
    return {std::floor(p.x * 64) * (1 / 64.), std::floor(p.y * 64) * (1 / 64.)};
}

// Writes whole spans of a row in the pen's colour.
class SpanWriter
{
public:
    SpanWriter(QImage &bitmap, Colour colour, PixelArea &changed)
        : bits_(bitmap.bits()), stride_(bitmap.bytesPerLine()), colour_(colour), changed_(changed)
    {
    }

    void Fill(int x, int length, int y)
    {
        if (length <= 0)
            return;
        uint8_t *pixel = bits_ + y * stride_ + kBytesPerPixel * std::ptrdiff_t(x);
        for (int k = 0; k < length; ++k, pixel += kBytesPerPixel)
            StorePixel(pixel, colour_);
        changed_.Add(x, y, x + length - 1, y);
    }

private:
    uint8_t *bits_;
    qsizetype stride_;
    Colour colour_;
    PixelArea &changed_;
};

// The pixel rectangle of the bitmap: columns 0 to right, rows 0 to bottom.
struct Bounds {
    int right, bottom;
};

// An axis-parallel band along x = a.x from a.y to b.y, half of width × its
// length wide on either side.
void FillUpright(Point a, Point b, double width, Bounds bounds, SpanWriter &out)
{
    if (a.y > b.y)
        std::swap(a, b);
    const double halfWidth = 0.5 * width * (b.y - a.y);
    const double left = std::clamp(a.x - halfWidth, 0.0, double(bounds.right + 1));
    const double right = std::clamp(a.x + halfWidth, 0.0, double(bounds.right + 1));
    a.y = std::clamp(a.y, 0.0, double(bounds.bottom + 1));
    b.y = std::clamp(b.y, 0.0, double(bounds.bottom + 1));
    if (WithinASixtyFourth(left, right) || WithinASixtyFourth(a.y, b.y))
        return;
    const int top = int(a.y + 0.5);
    const int bottom = b.y < 0.5 ? -1 : int(b.y - 0.5);
    const int first = int(left + 0.5);
    const int last = right < 0.5 ? -1 : int(right - 0.5);
    for (int y = top; y <= bottom; ++y)
        out.Fill(first, last - first + 1, y);
}

// The rows from y to the last one given, between a left and a right edge
// that move by their slopes from row to row. y ends after the last row.
void FillRows(int &y, int &last, Fixed &left, Fixed &right, Fixed leftSlope, Fixed rightSlope,
              Bounds bounds, SpanWriter &out)
{
    const int firstVisible = std::min(last + 1, 0);
    if (y < firstVisible) {
        left += leftSlope * (firstVisible - y);
        right += rightSlope * (firstVisible - y);
        y = firstVisible;
    }
    last = std::min(last, bounds.bottom);
    for (; y <= last; ++y) {
        const int x1 = std::max(FixedToInt(left), 0);
        const int x2 = std::min(FixedToInt(right), bounds.right);
        if (x2 >= x1)
            out.Fill(x1, x2 - x1 + 1, y);
        left += leftSlope;
        right += rightSlope;
    }
}

// A slanted rectangle from a to b, width × its length wide: its four corners,
// the top one first, and the rows between its left and its right edges.
void FillSlanted(Point a, Point b, double width, Bounds bounds, SpanWriter &out)
{
    if (a.y > b.y)
        std::swap(a, b);
    const Point half = (b - a) * (0.5 * width);
    const Point across{half.y, -half.x};
    Point top, left, right, bottom;
    if (a.x < b.x) {
        top = a + across;
        left = a - across;
        right = b + across;
        bottom = b - across;
    } else {
        top = a - across;
        left = b - across;
        right = a + across;
        bottom = b + across;
    }
    top = SnappedToSixtyFourths(top);
    bottom = SnappedToSixtyFourths(bottom);
    left = SnappedToSixtyFourths(left);
    right = SnappedToSixtyFourths(right);

    const Point topLeftEdge = left - top, topRightEdge = right - top;
    const Point bottomLeftEdge = bottom - left, bottomRightEdge = bottom - right;
    const double topLeftSlope = SlopeOf(topLeftEdge.x, topLeftEdge.y);
    const double bottomLeftSlope = SlopeOf(bottomLeftEdge.x, bottomLeftEdge.y);
    const double topRightSlope = SlopeOf(topRightEdge.x, topRightEdge.y);
    const double bottomRightSlope = SlopeOf(bottomRightEdge.x, bottomRightEdge.y);
    const Fixed topLeftStep = ToFixed(topLeftSlope), topRightStep = ToFixed(topRightSlope);
    const Fixed bottomLeftStep = ToFixed(bottomLeftSlope);
    const Fixed bottomRightStep = ToFixed(bottomRightSlope);

    const int topRow = int(top.y + 0.5);
    int leftRow = left.y < 0.5 ? -1 : int(left.y - 0.5);
    int rightRow = right.y < 0.5 ? -1 : int(right.y - 0.5);
    int bottomRow = bottom.y < 0.5 ? -1 : int(bottom.y - 0.5);
    int middleRow = std::min(leftRow, rightRow);

    // Where each edge crosses the middle of the first row it bounds; the
    // half-pixel shifts make a pixel count when its centre lies inside.
    Fixed upperLeft = ToFixed(top.x + 0.5 + (float(topRow + 0.5f) - top.y) * topLeftSlope);
    Fixed lowerLeft = ToFixed(left.x + 0.5 + (float(leftRow + 1.5f) - left.y) * bottomLeftSlope);
    Fixed upperRight = ToFixed(top.x - 0.5 + (float(topRow + 0.5f) - top.y) * topRightSlope);
    Fixed lowerRight =
        ToFixed(right.x - 0.5 + (float(rightRow + 1.5f) - right.y) * bottomRightSlope);

    int y = topRow;
    FillRows(y, middleRow, upperLeft, upperRight, topLeftStep, topRightStep, bounds, out);
    FillRows(y, rightRow, lowerLeft, upperRight, bottomLeftStep, topRightStep, bounds, out);
    FillRows(y, leftRow, upperLeft, lowerRight, topLeftStep, bottomRightStep, bounds, out);
    FillRows(y, bottomRow, lowerLeft, lowerRight, bottomLeftStep, bottomRightStep, bounds, out);
}

// The line from a to b, width × its length wide, square ends when asked.
void FillThickLine(Point a, Point b, double width, bool squareEnds, Bounds bounds, SpanWriter &out)
{
    if ((a.x == b.x && a.y == b.y) || !(width > 0.0))
        return;
    Point pa = a, pb = b;
    if (squareEnds) {
        const Point delta = pb - pa;
        pa = pa - delta * (0.5 * width);
        pb = pb + delta * (0.5 * width);
    }
    // The bitmap grown by the half width across the line.
    const Point offset = Point{std::abs(b.y - a.y), std::abs(b.x - a.x)} * width * 0.5;
    const double clipLeft = 0 - offset.x, clipTop = 0 - offset.y;
    const double clipWidth = (bounds.right + 1 + offset.x) - clipLeft;
    const double clipHeight = (bounds.bottom + 1 + offset.y) - clipTop;
    const double clipRight = clipLeft + clipWidth, clipBottom = clipTop + clipHeight;
    if (!ClipToRectangle(pa, pb, clipLeft, clipTop, clipRight, clipBottom))
        return;
    // The width is relative to the length, which the clipping changed.
    const Point before = a - b, after = pa - pb;
    const double lengthBefore = before.x * before.x + before.y * before.y;
    const double lengthAfter = after.x * after.x + after.y * after.y;
    if (lengthAfter == 0)
        return;
    width *= std::sqrt(lengthBefore / lengthAfter);

    // A level line becomes the upright band of its width across its middle.
    if (WithinASixtyFourth(pa.y, pb.y)) {
        const double x = (pa.x + pb.x) * 0.5;
        const double halfLength = std::abs(pb.x - pa.x) * 0.5;
        const double y = pa.y;
        const double halfHeight = width * halfLength;
        pa = {x, y - halfHeight};
        pb = {x, y + halfHeight};
        width = 1 / width;
    }
    if (WithinASixtyFourth(pa.x, pb.x))
        FillUpright(pa, pb, width, bounds, out);
    else
        FillSlanted(pa, pb, width, bounds, out);
}

#else

// Every pixel Qt's pen covers lies within a few pixels of the line: walk
// along its major axis and look at a short run across it at each step,
// copying what is covered into the bitmap and clearing the mask again.
void MoveCoverageToBitmap(QImage &mask, QImage &bitmap, Colour colour, Point from, Point to,
                          PixelArea &changed)
{
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    if (steep) {
        std::swap(from.x, from.y);
        std::swap(to.x, to.y);
    }
    const int majorEnd = steep ? mask.height() : mask.width();
    const int minorEnd = steep ? mask.width() : mask.height();
    const int spread = CanvasPen::kWidth / 2 + 2;
    const double length = to.x - from.x;
    const double slope = length == 0 ? 0 : (to.y - from.y) / length;
    const double lowMinor = std::min(from.y, to.y);
    const double highMinor = std::max(from.y, to.y);
    uint8_t *bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    uint8_t *maskBits = mask.bits();
    const qsizetype maskStride = mask.bytesPerLine();
    const auto copyIfCovered = [&](int column, int row) {
        auto &covered = reinterpret_cast<uint32_t *>(maskBits + row * maskStride)[column];
        if (covered != 0xFF000000u) {
            covered = 0xFF000000u;
            StorePixel(bits + row * stride + kBytesPerPixel * std::ptrdiff_t(column), colour);
        }
    };
    const int first = std::max(0, int(std::floor(std::min(from.x, to.x))) - spread);
    const int last = std::min(majorEnd - 1, int(std::ceil(std::max(from.x, to.x))) + spread);
    int lowest = minorEnd, highest = -1;
    for (int m = first; m <= last; ++m) {
        const double centre = std::clamp(from.y + (m + 0.5 - from.x) * slope, lowMinor, highMinor);
        const int low = std::max(0, int(std::floor(centre)) - spread);
        const int high = std::min(minorEnd - 1, int(std::floor(centre)) + spread);
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
        for (int n = low; n <= high; ++n) {
            if (steep)
                copyIfCovered(n, m);
            else
                copyIfCovered(m, n);
        }
    }
    if (first > last || lowest > highest)
        return;
    if (steep)
        changed.Add(lowest, first, highest, last);
    else
        changed.Add(first, lowest, last, highest);
}

#endif

} // namespace

bool CanvasPen::Line(QImage &bitmap, PixelPoint fromPixel, PixelPoint toPixel, PixelArea &changed)
{
    Point from{double(fromPixel.x), double(fromPixel.y)}, to{double(toPixel.x), double(toPixel.y)};
    if (bitmap.isNull() ||
        !ClipToReach(from, to, -kClipMargin, -kClipMargin, bitmap.width() + kClipMargin,
                     bitmap.height() + kClipMargin))
        return false;
#if QUILLMERE_PEN_IN_ENGINE_STEPS
    const Bounds bounds{bitmap.width() - 1, bitmap.height() - 1};
    SpanWriter out(bitmap, colour, changed);
    if (from.x == to.x && from.y == to.y) {
        // A dot is a level line as long as the pen is wide, with flat ends.
        const Point left{from.x - kWidth * 0.5, from.y}, right{from.x + kWidth * 0.5, from.y};
        FillThickLine(left, right, kWidth / std::hypot(right.x - left.x, 0.0), false, bounds, out);
        return true;
    }
    FillThickLine(from, to, kWidth / std::hypot(to.x - from.x, to.y - from.y), true, bounds, out);
#else
    if (mask_.size() != bitmap.size()) {
        mask_ = QImage(bitmap.size(), QImage::Format_RGB32);
        mask_.fill(Qt::black);
    }
    {
        QPainter painter(&mask_);
        painter.setPen(QPen(Qt::white, kWidth, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(QLineF(from.x, from.y, to.x, to.y));
    }
    MoveCoverageToBitmap(mask_, bitmap, colour, from, to, changed);
#endif
    return true;
}
