#include "toolkit/ImageView.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPen>
#include <QWindow>

#include <algorithm>
#include <cmath>

// The conversion of the bitmap for the screen has a fast path on x86
// processors with AVX2; elsewhere the plain one does the same.
#if defined(__x86_64__) || defined(__i386__)
#define QUILLMERE_AVX2_PATH 1
#include <immintrin.h>
#else
#define QUILLMERE_AVX2_PATH 0
#endif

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

uint32_t Rgb32(const uint8_t *pixel)
{
    const Colour colour = LoadPixel(pixel);
    return qRgb(colour.R, colour.G, colour.B);
}

void ConvertRowPlain(const uint8_t *source, uint32_t *target, int width, int from)
{
    for (int x = from; x < width; ++x)
        target[x] = Rgb32(source + kBytesPerPixel * x);
}

#if QUILLMERE_AVX2_PATH
// Eight pixels a step: the 24 bytes are spread over the two 128-bit lanes,
// then each lane's four pixels get their fourth byte. A stored pixel's three
// bytes are already those of a 32-bit RGB pixel without its fourth (Colour.h).
__attribute__((target("avx2"))) void ConvertRowAvx2(const uint8_t *source, uint32_t *target,
                                                    int width)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    int x = 0;
    // Each step reads 32 bytes and uses 24: stop while the read stays in the row.
    for (; x + 11 <= width; x += 8) {
        const __m256i bgr = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + 3 * x));
        const __m256i pixels = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bgr, lanes), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(target + x),
                            _mm256_or_si256(pixels, opaque));
    }
    ConvertRowPlain(source, target, width, x);
}

void ConvertRow(const uint8_t *source, uint32_t *target, int width)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        ConvertRowAvx2(source, target, width);
    else
        ConvertRowPlain(source, target, width, 0);
}
#else
void ConvertRow(const uint8_t *source, uint32_t *target, int width)
{
    ConvertRowPlain(source, target, width, 0);
}
#endif

} // namespace

void ConvertBgr888ToRgb32(const QImage &source, QImage &target)
{
    if (target.size() != source.size() || target.format() != QImage::Format_RGB32)
        target = QImage(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        ConvertRow(source.constScanLine(y), reinterpret_cast<uint32_t *>(target.scanLine(y)),
                   source.width());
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
    Painter().drawLine(QLineF(from, to));
    MoveCoverageToBitmap(from, to);
    image_.update();
}

// Every pixel the pen covers lies within a few pixels of the line: walk along
// its major axis and look at a short run across it at each step, copying what
// is covered into the bitmap and clearing the mask again.
void Canvas::MoveCoverageToBitmap(QPointF from, QPointF to)
{
    const bool steep = std::abs(to.y() - from.y()) > std::abs(to.x() - from.x());
    if (steep) {
        from = from.transposed();
        to = to.transposed();
    }
    const int majorEnd = steep ? coverage_.height() : coverage_.width();
    const int minorEnd = steep ? coverage_.width() : coverage_.height();
    const int spread = Pen.width / 2 + 2;
    const double length = to.x() - from.x();
    const double slope = length == 0 ? 0 : (to.y() - from.y()) / length;
    const double lowMinor = std::min(from.y(), to.y());
    const double highMinor = std::max(from.y(), to.y());
    const ImageView::Rows rows = image_.WritableRows();
    const ImageView::Rows maskRows(coverage_.bits(), coverage_.bytesPerLine());
    const auto copyIfCovered = [&](int column, int row) {
        auto &covered = reinterpret_cast<uint32_t *>(maskRows(row))[column];
        if (covered != 0xFF000000u) {
            covered = 0xFF000000u;
            StorePixel(rows(row) + kBytesPerPixel * column, Pen.colour);
        }
    };
    const int first = std::max(0, int(std::floor(std::min(from.x(), to.x()))) - spread);
    const int last = std::min(majorEnd - 1, int(std::ceil(std::max(from.x(), to.x()))) + spread);
    for (int m = first; m <= last; ++m) {
        const double centre =
            std::clamp(from.y() + (m + 0.5 - from.x()) * slope, lowMinor, highMinor);
        const int low = std::max(0, int(std::floor(centre)) - spread);
        const int high = std::min(minorEnd - 1, int(std::floor(centre)) + spread);
        for (int n = low; n <= high; ++n) {
            if (steep)
                copyIfCovered(n, m);
            else
                copyIfCovered(m, n);
        }
    }
}

void Canvas::Release()
{
    if (painter_.isActive())
        painter_.end();
}

QPainter &Canvas::Painter()
{
    if (coverage_.size() != image_.Bitmap().size()) {
        Release();
        coverage_ = QImage(image_.Bitmap().size(), QImage::Format_RGB32);
        coverage_.fill(Qt::black);
    }
    if (!painter_.isActive()) {
        painter_.begin(&coverage_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    // The mask pen is always white; only its width follows the pen.
    if (painter_.pen().color() != Qt::white || painter_.pen().width() != Pen.width)
        painter_.setPen(QPen(Qt::white, Pen.width, Qt::SolidLine, Qt::SquareCap));
    return painter_;
}

namespace
{

// A picture to a screen reader, where Qt would offer a nameless pane.
QAccessibleInterface *ImageViewInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(ImageView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<ImageView *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(ImageViewInterface);
        return true;
    }();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::ResetBitmap(int32_t width, int32_t height)
{
    canvas_.Release();
    bitmap_ = QImage(width, height, QImage::Format_BGR888);
}

// Qt restores uncovered parts of a window from its own copy of what it last
// painted, which may be older than the bitmap: pixels written through the
// rows reach that copy only with a repaint.
void ImageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWindow *screenWindow = window()->windowHandle())
        screenWindow->installEventFilter(this);
}

bool ImageView::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QRegion exposed = static_cast<QExposeEvent *>(event)->region();
        QT_WARNING_POP
        update(exposed.translated(-mapTo(window(), QPoint(0, 0))) & rect());
    }
    return false;
}

void ImageView::paintEvent(QPaintEvent *)
{
    ConvertBgr888ToRgb32(bitmap_, screen_);
    QPainter painter(this);
    painter.drawImage(0, 0, screen_);
}
