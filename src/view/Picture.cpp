#include "view/Picture.h"

#include "core/LineRaster.h"
#include "core/WorldToPixel.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{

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

} // namespace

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
    SetWindowMapping(mapping_, Width(), Height(), window.X1, window.X2, window.Y1, window.Y2);
}

void Picture::SetView(double alpha, double beta)
{
    ComputeProjectionCoefficients(projection_, alpha, beta);
}

PixelPoint Picture::PixelOf(const Point3D &p) const
{
    return WorldToPixel(projection_, mapping_, p);
}

void Picture::DrawLine(PixelPoint p, PixelPoint q, Colour colour)
{
    if (RasterizeLine(Rows(bitmap_), Width(), Height(), p, q, colour))
        ChangedBetween(p, q);
}

void Picture::ChangedBetween(PixelPoint p, PixelPoint q)
{
    PixelArea spanned;
    spanned.Add(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
    Changed(spanned);
}

void Picture::PenSegment(const Point3D &p, const Point3D &q, Colour colour)
{
    const auto [from, to] = SegmentToPixels(projection_, mapping_, p, q);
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
    const auto [from, to] = SegmentToPixels(projection_, mapping_, p, q);
    DrawLine(from, to, colour);
}

void Picture::PenPolyline(uint16_t count, Colour colour)
{
    assert(count <= points_.size());
    if (count < 2)
        return;
    // Each inner point would be projected and mapped again as the start of the
    // next segment, to the same pixel: it is kept instead. The first segment
    // takes its steps in the segment's own order, so a fault is the same.
    auto [from, to] = SegmentToPixels(projection_, mapping_, points_[0], points_[1]);
    Pen.colour = colour;
    PenLine(from, to);
    for (int k = 1; k + 1 < count; ++k) {
        from = to;
        to = PixelOf(points_[k + 1]);
        PenLine(from, to);
    }
}

void Picture::PixelPolyline(uint16_t count, Colour colour)
{
    assert(count <= points_.size());
    if (count < 2)
        return;
    // The rows are fetched once for the whole polyline, and the area it
    // changes is added up as it goes, also when a fault ends it.
    const Rows rows(bitmap_);
    const int32_t width = Width(), height = Height();
    PixelArea drawn;
    const auto draw = [&](PixelPoint p, PixelPoint q) {
        if (RasterizeLine(rows, width, height, p, q, colour))
            drawn.Add(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                      std::max(p.y, q.y));
    };
    try {
        auto [from, to] = SegmentToPixels(projection_, mapping_, points_[0], points_[1]);
        draw(from, to);
        for (int k = 1; k + 1 < count; ++k) {
            from = to;
            to = PixelOf(points_[k + 1]);
            draw(from, to);
        }
    } catch (const FloatError &) {
        Changed(drawn);
        throw;
    }
    Changed(drawn);
}
