#include "toolkit/ImageView.h"

#include "core/Colour.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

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

void ConvertBgr888ToRgb32(const QImage &source, QImage &target, const QRect &area)
{
    if (target.size() != source.size() || target.format() != QImage::Format_RGB32)
        target = QImage(source.size(), QImage::Format_RGB32);
    const QRect part = area & source.rect();
    if (part.isEmpty())
        return;
    // The rows are reached once each, not through a call per row.
    const uint8_t *sourceRow = source.constBits() + source.bytesPerLine() * part.top();
    uint8_t *targetRow = target.bits() + target.bytesPerLine() * part.top();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        ConvertRow(sourceRow + kBytesPerPixel * part.left(),
                   reinterpret_cast<uint32_t *>(targetRow) + part.left(), part.width());
        sourceRow += source.bytesPerLine();
        targetRow += target.bytesPerLine();
    }
}

void ConvertBgr888ToRgb32(const QImage &source, QImage &target)
{
    ConvertBgr888ToRgb32(source, target, source.rect());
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

// What a view shows before it is given a bitmap.
const QImage kNoBitmap(0, 0, QImage::Format_BGR888);

} // namespace

ImageView::ImageView(QWidget *parent) : QWidget(parent), bitmap_(&kNoBitmap)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(ImageViewInterface);
        return true;
    }();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::Show(const QImage &bitmap)
{
    bitmap_ = &bitmap;
    ConvertBgr888ToRgb32(bitmap, screen_);
    update();
}

void ImageView::Refresh(const QRect &area)
{
    ConvertBgr888ToRgb32(*bitmap_, screen_, area);
}

void ImageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), screen_, event->rect());
}
