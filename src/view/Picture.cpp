#include "view/Picture.h"

#include "core/LineRaster.h"
#include "core/WorldToPixel.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Lines reaching further than this beyond the bitmap are clipped to it first:
// Qt's rasteriser works in fixed point and cannot take huge coordinates, and
// within the margin it clips them itself exactly as it would draw them.
constexpr double kClipMargin = 4096;

// Liang-Barsky clipping of the segment a-b to the rectangle; false when no
// part of it lies inside.
bool ClipSegment(QPointF &a, QPointF &b, const QRectF &rect)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                         rect.bottom() - a.y()};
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
    const QPointF start = a;
    if (enter > 0)
        a = start + QPointF(dx, dy) * enter;
    if (leave < 1)
        b = start + QPointF(dx, dy) * leave;
    return true;
}

// The first byte of each row, the bitmap made unshared once rather than on
// every row as QImage::scanLine would.
class Rows
{
public:
    explicit Rows(QImage &image) : bits_(image.bits()), stride_(image.bytesPerLine()) {}
    uint8_t *operator()(int32_t row) const { return bits_ + row * stride_; }

private:
    uint8_t *bits_;
    qsizetype stride_;
};

// The pixels of a line from p to q: the rectangle they span.
void AddSpanned(PixelArea &area, PixelPoint p, PixelPoint q)
{
    area.Add(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
}

} // namespace

bool CanvasPen::Line(QImage &bitmap, PixelPoint fromPixel, PixelPoint toPixel, PixelArea &changed)
{
    QPointF from(fromPixel.x, fromPixel.y), to(toPixel.x, toPixel.y);
    const QRectF reach(-kClipMargin, -kClipMargin, bitmap.width() + 2 * kClipMargin,
                       bitmap.height() + 2 * kClipMargin);
    if (bitmap.isNull() || !ClipSegment(from, to, reach))
        return false;
    Painter(bitmap).drawLine(QLineF(from, to));
    MoveCoverageToBitmap(bitmap, from, to, changed);
    return true;
}

// Every pixel the pen covers lies within a few pixels of the line: walk along
// its major axis and look at a short run across it at each step, copying what
// is covered into the bitmap and clearing the mask again.
void CanvasPen::MoveCoverageToBitmap(QImage &bitmap, QPointF from, QPointF to, PixelArea &changed)
{
    const bool steep = std::abs(to.y() - from.y()) > std::abs(to.x() - from.x());
    if (steep) {
        from = from.transposed();
        to = to.transposed();
    }
    const int majorEnd = steep ? coverage_.height() : coverage_.width();
    const int minorEnd = steep ? coverage_.width() : coverage_.height();
    const int spread = width / 2 + 2;
    const double length = to.x() - from.x();
    const double slope = length == 0 ? 0 : (to.y() - from.y()) / length;
    const double lowMinor = std::min(from.y(), to.y());
    const double highMinor = std::max(from.y(), to.y());
    const Rows rows(bitmap);
    const Rows maskRows(coverage_);
    const auto copyIfCovered = [&](int column, int row) {
        auto &covered = reinterpret_cast<uint32_t *>(maskRows(row))[column];
        if (covered != 0xFF000000u) {
            covered = 0xFF000000u;
            StorePixel(rows(row) + kBytesPerPixel * column, colour);
        }
    };
    const int first = std::max(0, int(std::floor(std::min(from.x(), to.x()))) - spread);
    const int last = std::min(majorEnd - 1, int(std::ceil(std::max(from.x(), to.x()))) + spread);
    int lowest = minorEnd, highest = -1;
    for (int m = first; m <= last; ++m) {
        const double centre =
            std::clamp(from.y() + (m + 0.5 - from.x()) * slope, lowMinor, highMinor);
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

QPainter &CanvasPen::Painter(const QImage &bitmap)
{
    if (coverage_.size() != bitmap.size()) {
        if (painter_.isActive())
            painter_.end();
        coverage_ = QImage(bitmap.size(), QImage::Format_RGB32);
        coverage_.fill(Qt::black);
    }
    if (!painter_.isActive()) {
        painter_.begin(&coverage_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    // The mask pen is always white; only its width follows the pen.
    if (painter_.pen().color() != Qt::white || painter_.pen().width() != width)
        painter_.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::SquareCap));
    return painter_;
}

Picture::Picture(int32_t width, int32_t height) : bitmap_(width, height, QImage::Format_BGR888)
{
    ClearImage({255, 255, 255});
}

void Picture::Changed(const PixelArea &area)
{
    changed_.Add(area);
    drawn_.Add(area);
}

void Picture::ClearImage(Colour colour)
{
    const int32_t width = Width(), height = Height();
    if (width <= 0 || height <= 0)
        return;
    const QRect whole(0, 0, width, height);
    const QRect area = clearedTo_ == colour ? drawn_.Rect() & whole : whole;
    clearedTo_ = colour;
    drawn_ = PixelArea();
    penDrawn_ = false;
    if (area.isEmpty())
        return;
    changed_.Add(area.left(), area.top(), area.right(), area.bottom());
    // The first row is written pixel by pixel, the others are copies of it.
    const Rows rows(bitmap_);
    uint8_t *first = rows(area.top()) + kBytesPerPixel * area.left();
    for (int32_t column = 0; column < area.width(); ++column)
        StorePixel(first + kBytesPerPixel * column, colour);
    for (int32_t row = area.top() + 1; row <= area.bottom(); ++row)
        std::memcpy(rows(row) + kBytesPerPixel * area.left(), first,
                    kBytesPerPixel * size_t(area.width()));
}

void Picture::SetWindow(const WorldWindow &window)
{
    Window = window;
    SetWindowMapping(Mapping, Width(), Height(), window.X1, window.X2, window.Y1, window.Y2);
}

void Picture::SetView(double alpha, double beta)
{
    SetAxonometry(Projection, alpha, beta);
}

PixelPoint Picture::PixelOf(const Point3D &p) const
{
    return WorldToPixel(Projection, Mapping, p);
}

void Picture::DrawLine(PixelPoint p, PixelPoint q, Colour colour)
{
    const Rows rows(bitmap_);
    if (RasterizeLine(rows, Width(), Height(), p, q, colour)) {
        AddSpanned(changed_, p, q);
        AddSpanned(drawn_, p, q);
    }
}

void Picture::PenSegment(const Point3D &p, const Point3D &q, Colour colour)
{
    const auto [from, to] = SegmentToPixels(Projection, Mapping, p, q);
    Pen.colour = colour;
    PenLine(from, to);
}

void Picture::PenLine(PixelPoint from, PixelPoint to)
{
    PixelArea touched;
    if (Pen.Line(bitmap_, from, to, touched)) {
        Changed(touched);
        penDrawn_ = true;
    }
}

void Picture::PixelSegment(const Point3D &p, const Point3D &q, Colour colour)
{
    const auto [from, to] = SegmentToPixels(Projection, Mapping, p, q);
    DrawLine(from, to, colour);
}

void Picture::PenPolyline(const PointBuffer &points, uint16_t count, Colour colour)
{
    if (count < 2)
        return;
    // Each inner point would be projected and mapped again as the start of the
    // next segment, to the same pixel: it is kept instead. The first segment
    // takes its steps in the segment's own order, so a fault is the same.
    auto [from, to] = SegmentToPixels(Projection, Mapping, points[0], points[1]);
    Pen.colour = colour;
    PenLine(from, to);
    for (int k = 1; k + 1 < count && k + 1 < int(points.size()); ++k) {
        from = to;
        to = PixelOf(points[k + 1]);
        PenLine(from, to);
    }
}

void Picture::PixelPolyline(const PointBuffer &points, uint16_t count, Colour colour)
{
    if (count < 2)
        return;
    auto [from, to] = SegmentToPixels(Projection, Mapping, points[0], points[1]);
    DrawLine(from, to, colour);
    for (int k = 1; k + 1 < count && k + 1 < int(points.size()); ++k) {
        from = to;
        to = PixelOf(points[k + 1]);
        DrawLine(from, to, colour);
    }
}
