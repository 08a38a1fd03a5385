/*
 * Shows the picture and draws on it: an image inside a bevelled panel, cleared row by row and
 * painted with lines. World points are projected to the picture plane, mapped to pixels in
 * SegmentPixels, and joined either with the canvas pen or by the raster routine that works on the
 * bitmap's rows. PrepareImage has to fix the image size before clearing or drawing.
 */
#include "Graph3d_2005.h"

#include "LineRaster.h"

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
    // Bitmap and widget must keep the same size: ClearImage and DrawLine take their limits from
    // the widget but work on the bitmap's rows.
    Image->ResetBitmap(width, height);
    Image->resize(width, height);
    Image->setVisible(true);
}

void TDraw3D::ClearImage(uint8_t R, uint8_t G, uint8_t B)
{
    const int32_t width = Image->width();
    if (width <= 0)
        return;
    // One row is written pixel by pixel, the others are copies of it.
    uint8_t *first = nullptr;
    for (int32_t row = 0; row < Image->height(); ++row) {
        uint8_t *line = Image->ScanLine(row);
        if (!first) {
            for (int32_t column = 0; column < width; ++column) {
                // Three bytes a pixel, blue first: column 2 occupies bytes 6 to 8.
                line[3 * column] = B;
                line[3 * column + 1] = G;
                line[3 * column + 2] = R;
            }
            first = line;
        } else {
            // Relies on the first row's address staying valid while ScanLine fetches the later
            // rows.
            std::memcpy(line, first, 3 * size_t(width));
        }
    }
}

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2)
{
    SetWindowMapping(*this, Image->width(), Image->height(), x1, x2, y1, y2);
}

void TDraw3D::DrawLine(TPixelPoint P, TPixelPoint Q, uint8_t R, uint8_t G, uint8_t B)
{
    RasterizeLine([this](int32_t row) { return Image->ScanLine(row); }, Image->width(),
                  Image->height(), P, Q, R, G, B);
}

std::array<TPixelPoint, 2> TDraw3D::SegmentPixels(const TPoint3D &P, const TPoint3D &Q) const
{
    const TPlanePoint p = Project(P);
    const TPlanePoint q = Project(Q);
    std::array<TPixelPoint, 2> ends;
    ends[0].x = PixelX(p.x);
    ends[0].y = PixelY(p.y);
    ends[1].x = PixelX(q.x);
    ends[1].y = PixelY(q.y);
    return ends;
}

void TDraw3D::PenSegment(const TPoint3D &P, const TPoint3D &Q, uint8_t R, uint8_t G, uint8_t B)
{
    const auto [from, to] = SegmentPixels(P, Q);
    Canvas &canvas = Image->canvas();
    canvas.Pen.Color = PenColor(R, G, B);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

void TDraw3D::PixelSegment(const TPoint3D &P, const TPoint3D &Q, uint8_t R, uint8_t G, uint8_t B)
{
    const auto [from, to] = SegmentPixels(P, Q);
    DrawLine(from, to, R, G, B);
}

void TDraw3D::PenPolyline(const TPointBuf &points, uint16_t count, uint8_t R, uint8_t G, uint8_t B)
{
    // A count of 21 gives 20 segments, 0 or 1 gives none, and a count beyond the buffer stops at
    // its last point.
    for (int k = 0; k + 1 < count && k + 1 < int(points.size()); ++k)
        PenSegment(points[k], points[k + 1], R, G, B);
}

void TDraw3D::PixelPolyline(const TPointBuf &points, uint16_t count, uint8_t R, uint8_t G,
                            uint8_t B)
{
    // Same limits as PenPolyline, but the canvas and its pen stay untouched.
    for (int k = 0; k + 1 < count && k + 1 < int(points.size()); ++k)
        PixelSegment(points[k], points[k + 1], R, G, B);
}
