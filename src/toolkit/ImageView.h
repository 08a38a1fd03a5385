#pragma once
// An image control: a 24-bit bitmap (pixels as Colour.h stores them) with row
// access, a canvas whose pen draws into the same bitmap, and an immediate
// repaint. The widget shows the bitmap pixel for pixel.

#include "core/Colour.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdint>

class ImageView;

// Pen drawing into the image's bitmap: solid, never antialiased.
class Canvas
{
public:
    explicit Canvas(ImageView &image) : image_(image) {}

    struct PenState {
        Colour colour;
        int width = 1;
    } Pen;

    void MoveTo(int32_t x, int32_t y);
    // Draws from the pen position to (x, y), clipped to the bitmap, and marks
    // the image for repainting at the next handling of events.
    void LineTo(int32_t x, int32_t y);

    void Release(); // ends painting before the bitmap is replaced

private:
    QPainter &Painter();
    void MoveCoverageToBitmap(QPointF from, QPointF to);

    ImageView &image_;
    // Qt fills the short spans of a steep wide line into a 24-bit image very
    // slowly, so the pen paints into this 32-bit mask (black where it has not
    // painted) and the covered pixels are copied over in the pen's colour.
    QImage coverage_;
    QPainter painter_;
    int32_t penX_ = 0, penY_ = 0;
};

class ImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    // Drops the bitmap and puts a new 24-bit one of this size in its place;
    // its pixels are undefined until written.
    void ResetBitmap(int32_t width, int32_t height);
    const QImage &Bitmap() const { return bitmap_; }
    // Row access for a run of writes: the first byte of each row.
    class Rows
    {
    public:
        Rows(uint8_t *bits, qsizetype stride) : bits_(bits), stride_(stride) {}
        uint8_t *operator()(int32_t row) const { return bits_ + row * stride_; }

    private:
        uint8_t *bits_;
        qsizetype stride_;
    };
    // The bitmap is made unshared once here, not on every row as
    // QImage::scanLine would.
    Rows WritableRows() { return {bitmap_.bits(), bitmap_.bytesPerLine()}; }
    Canvas &canvas() { return canvas_; }

    // Redraws the widget from the bitmap before returning.
    void Repaint() { repaint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Parts of the window uncovered on the screen show the bitmap as it is now.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage bitmap_{0, 0, QImage::Format_BGR888};
    QImage screen_; // the bitmap converted for display
    Canvas canvas_{*this};
};

// Converts a 24-bit blue-green-red bitmap into a 32-bit one of the same size;
// Qt's own conversion of this format is several times slower.
void ConvertBgr888ToRgb32(const QImage &source, QImage &target);
