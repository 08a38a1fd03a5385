#include "toolkit/ImageView.h"

#include <QPaintEvent>
#include <QPen>

#include <algorithm>
#include <immintrin.h>

namespace
{

// Pixels beyond this margin around the bitmap cannot reach it with a pen of
// the widths in use; clipping there keeps huge coordinates away from the
// rasteriser's fixed-point arithmetic.
constexpr double kClipMargin = 16;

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

uint32_t Rgb32(const uint8_t *bgr)
{
    return 0xFF000000u | bgr[0] | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16;
}

void ConvertRowPlain(const uint8_t *source, uint32_t *target, int width, int from)
{
    for (int x = from; x < width; ++x)
        target[x] = Rgb32(source + 3 * x);
}

__attribute__((target("ssse3"))) void ConvertRowSsse3(const uint8_t *source, uint32_t *target,
                                                      int width)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    // Each step reads 16 bytes and uses 12: stop while the read stays in the row.
    for (; x + 6 <= width; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(target + x),
                         _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
    }
    ConvertRowPlain(source, target, width, x);
}

} // namespace

void ConvertBgr888ToRgb32(const QImage &source, QImage &target)
{
    if (target.size() != source.size() || target.format() != QImage::Format_RGB32)
        target = QImage(source.size(), QImage::Format_RGB32);
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const uint8_t *row = source.constScanLine(y);
        auto *out = reinterpret_cast<uint32_t *>(target.scanLine(y));
        if (ssse3)
            ConvertRowSsse3(row, out, width);
        else
            ConvertRowPlain(row, out, width, 0);
    }
}

void Canvas::MoveTo(int32_t x, int32_t y)
{
    penX_ = x;
    penY_ = y;
}

void Canvas::LineTo(int32_t x, int32_t y)
{
    QPointF from(penX_, penY_), to(x, y);
    MoveTo(x, y);
    const QImage &bitmap = image_.Bitmap();
    const QRectF reach(-kClipMargin, -kClipMargin, bitmap.width() + 2 * kClipMargin,
                       bitmap.height() + 2 * kClipMargin);
    if (bitmap.isNull() || !ClipSegment(from, to, reach))
        return;
    QPainter &painter = Painter();
    const QColor color(Pen.Color & 0xFF, (Pen.Color >> 8) & 0xFF, (Pen.Color >> 16) & 0xFF);
    painter.setPen(QPen(color, Pen.Width, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QLineF(from, to));
    image_.update();
}

void Canvas::Release()
{
    if (painter_.isActive())
        painter_.end();
}

QPainter &Canvas::Painter()
{
    if (!painter_.isActive()) {
        painter_.begin(&image_.bitmap_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    return painter_;
}

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::ResetBitmap(int32_t width, int32_t height)
{
    canvas_.Release();
    bitmap_ = QImage(width, height, QImage::Format_BGR888);
}

void ImageView::paintEvent(QPaintEvent *)
{
    ConvertBgr888ToRgb32(bitmap_, screen_);
    QPainter painter(this);
    painter.drawImage(0, 0, screen_);
}
