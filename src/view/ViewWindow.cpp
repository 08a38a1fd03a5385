#include "view/ViewWindow.h"

#include "core/LineRaster.h"

#include <cstring>

// The title, size and place are the set-up's; PrepareImage sizes the frame
// and the image. The image stands just inside the frame's one-pixel edge.
ViewWindow::ViewWindow()
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    Frame = new BevelPanel(this);
    Image = new ImageView(Frame);
    Image->move(1, 1);
    Actions = new PictureActions(*Image);
}

void ViewWindow::PrepareImage(int32_t width, int32_t height)
{
    Frame->resize(width, height);
    Image->ResetBitmap(width, height);
    Image->resize(width, height);
    Image->setVisible(true);
}

void ViewWindow::ClearImage(Colour colour)
{
    const int32_t width = Image->width(), height = Image->height();
    if (width <= 0 || height <= 0)
        return;
    // The first row is written pixel by pixel, the others are copies of it.
    const ImageView::Rows rows = Image->WritableRows();
    uint8_t *first = rows(0);
    for (int32_t column = 0; column < width; ++column)
        StorePixel(first + kBytesPerPixel * column, colour);
    for (int32_t row = 1; row < height; ++row)
        std::memcpy(rows(row), first, kBytesPerPixel * size_t(width));
}

void ViewWindow::SetWindow(double x1, double x2, double y1, double y2)
{
    SetWindowMapping(Mapping, Image->width(), Image->height(), x1, x2, y1, y2);
}

void ViewWindow::DrawLine(PixelPoint P, PixelPoint Q, Colour colour)
{
    RasterizeLine(Image->WritableRows(), Image->width(), Image->height(), P, Q, colour);
}

std::array<PixelPoint, 2> ViewWindow::SegmentPixels(const Point3D &P, const Point3D &Q) const
{
    const PlanePoint p = Project(P);
    const PlanePoint q = Project(Q);
    return {PixelOf(p), PixelOf(q)};
}

PixelPoint ViewWindow::PixelOf(const PlanePoint &p) const
{
    PixelPoint pixel;
    pixel.x = PixelX(p.x);
    pixel.y = PixelY(p.y);
    return pixel;
}

void ViewWindow::PenSegment(const Point3D &P, const Point3D &Q, Colour colour)
{
    const auto [from, to] = SegmentPixels(P, Q);
    Canvas &canvas = Image->canvas();
    canvas.Pen.colour = colour;
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

void ViewWindow::PixelSegment(const Point3D &P, const Point3D &Q, Colour colour)
{
    const auto [from, to] = SegmentPixels(P, Q);
    DrawLine(from, to, colour);
}

void ViewWindow::PenPolyline(const PointBuffer &points, uint16_t count, Colour colour)
{
    for (int k = 0; k + 1 < count && k + 1 < int(points.size()); ++k)
        PenSegment(points[k], points[k + 1], colour);
}

void ViewWindow::PixelPolyline(const PointBuffer &points, uint16_t count, Colour colour)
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
