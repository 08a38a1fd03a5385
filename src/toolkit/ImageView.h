#pragma once
// An image control: shows a 24-bit bitmap (pixels as Colour.h stores them)
// pixel for pixel. The bitmap is converted for the screen when its owner says
// which part changed, and paint events only copy from that conversion.

#include <QImage>
#include <QRect>
#include <QWidget>

class ImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    // Shows this bitmap, which must live as long as the view or until the
    // next Show, converted whole.
    void Show(const QImage &bitmap);
    const QImage &Bitmap() const { return *bitmap_; }
    // Converts this part of the bitmap for the screen again, for the next
    // paint; the owner repaints it.
    void Refresh(const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *bitmap_;
    QImage screen_; // the bitmap converted for display
};

// Converts a part of a 24-bit blue-green-red bitmap into the same part of a
// 32-bit one of the same size; Qt's own conversion of this format is several
// times slower.
void ConvertBgr888ToRgb32(const QImage &source, QImage &target, const QRect &area);
// The whole bitmap, into a target made the source's size.
void ConvertBgr888ToRgb32(const QImage &source, QImage &target);
