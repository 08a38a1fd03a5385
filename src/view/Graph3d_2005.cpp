#include "view/Graph3d_2005.h"

#include "core/LineRaster.h"

#include <cstring>

TDraw3D::TDraw3D()
{
    // The stored layout; the set-up sequence replaces most of it.
    setWindowTitle("3-D View Window ");
    setGeometry(311, 91, 508, 527);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    Panel = new BevelPanel(this);
    Panel->setGeometry(0, 0, 500, 500);
    Image = new ImageView(Panel);
    Image->setGeometry(1, 1, 498, 498);
}

void TDraw3D::PrepareImage(int32_t width, int32_t height)
{
    Panel->resize(width, height);
    Image->ResetBitmap(width, height);
    Image->resize(width, height);
    Image->setVisible(true);
}

void TDraw3D::ClearImage(TColour colour)
{
    const int32_t width = Image->width(), height = Image->height();
    if (width <= 0 || height <= 0)
        return;
    // The first row is written pixel by pixel, the others are copies of it.
    const ImageView::Rows rows = Image->WritableRows();
    uint8_t *first = rows(0);
    for (int32_t column = 0; column < width; ++column) {
        first[3 * column] = colour.B;
        first[3 * column + 1] = colour.G;
        first[3 * column + 2] = colour.R;
    }
    for (int32_t row = 1; row < height; ++row)
        std::memcpy(rows(row), first, 3 * size_t(width));
}

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2)
{
    SetWindowMapping(*this, Image->width(), Image->height(), x1, x2, y1, y2);
}

void TDraw3D::DrawLine(TPixelPoint P, TPixelPoint Q, TColour colour)
{
    RasterizeLine(Image->WritableRows(), Image->width(), Image->height(), P, Q, colour);
}

std::array<TPixelPoint, 2> TDraw3D::SegmentPixels(const TPoint3D &P, const TPoint3D &Q) const
{
    const TPlanePoint p = Project(P);
    const TPlanePoint q = Project(Q);
    return {PixelOf(p), PixelOf(q)};
}

TPixelPoint TDraw3D::PixelOf(const TPlanePoint &p) const
{
    TPixelPoint pixel;
    pixel.x = PixelX(p.x);
    pixel.y = PixelY(p.y);
    return pixel;
}

void TDraw3D::PenSegment(const TPoint3D &P, const TPoint3D &Q, TColour colour)
{
    const auto [from, to] = SegmentPixels(P, Q);
    Canvas &canvas = Image->canvas();
    canvas.Pen.Color = PenColour(colour);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

void TDraw3D::PixelSegment(const TPoint3D &P, const TPoint3D &Q, TColour colour)
{
    const auto [from, to] = SegmentPixels(P, Q);
    DrawLine(from, to, colour);
}

void TDraw3D::PenPolyline(const TPointBuf &points, uint16_t count, TColour colour)
{
    for (int k = 0; k + 1 < count && k + 1 < int(points.size()); ++k)
        PenSegment(points[k], points[k + 1], colour);
}

void TDraw3D::PixelPolyline(const TPointBuf &points, uint16_t count, TColour colour)
{
    if (count < 2)
        return;
    // Each inner point would be projected and mapped again as the start of the
    // next segment, to the same pixel: keep it instead. The first segment does
    // its steps in the segment's own order, so a fault is the same either way.
    auto [from, to] = SegmentPixels(points[0], points[1]);
    DrawLine(from, to, colour);
    for (int k = 1; k + 1 < count && k + 1 < int(points.size()); ++k) {
        from = to;
        to = PixelOf(Project(points[k + 1]));
        DrawLine(from, to, colour);
    }
}
