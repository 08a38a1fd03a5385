/*
 * Checks the canvas and the pixel conversion against Qt itself. The canvas tests draw into an
 * ImageView's bitmap through its Canvas and read the result back with Bitmap(), either beside a
 * reference image painted by QPainter or by counting colours. The conversion test holds
 * ConvertBgr888ToRgb32 to QImage's own convertToFormat.
 */
#include "toolkit/ImageView.h"
#include "support/Pictures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{

constexpr Colour kWhite{255, 255, 255}, kRed{200, 0, 0}, kGreen{0, 180, 0};

// What Qt's own pen gives drawing straight into a 24-bit image: the canvas
// must cover exactly these pixels.
void ReferenceLine(QImage &image, QLine line, Colour colour, int width)
{
    QPainter painter(&image);
    painter.setPen(QPen(QColor(colour.R, colour.G, colour.B), width, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(line);
}

TEST(CanvasTest, CoversWhatQtsPenCoversInA24BitImage)
{
    ImageView view;
    view.ResetBitmap(120, 90);
    QImage expected(120, 90, QImage::Format_BGR888);
    expected.fill(Qt::white);
    // Both pictures must start from the same white, since whole pictures are compared. Only the 3
    // × 120 pixel bytes of a row are copied, not its padding.
    for (int y = 0; y < 90; ++y)
        std::memcpy(view.WritableRows()(y), expected.constScanLine(y), 3 * 120);
    Canvas &canvas = view.canvas();
    std::mt19937 random(7);
    // On a 120 × 90 picture this range puts ends beyond every edge, so clipping is covered too.
    std::uniform_int_distribution<int> near(-30, 150);
    for (int k = 0; k < 400; ++k) {
        const QLine line(near(random), near(random), near(random), near(random));
        canvas.Pen.colour = k % 2 ? kRed : kGreen;
        canvas.Pen.width = k < 20 ? 1 : k < 40 ? 3 : 2;
        canvas.MoveTo(line.x1(), line.y1());
        canvas.LineTo(line.x2(), line.y2());
        ReferenceLine(expected, line, canvas.Pen.colour, canvas.Pen.width);
        // Lines pile up in both pictures, so checking after each one names the first line that
        // differs.
        ASSERT_TRUE(SamePicture(view.Bitmap(), expected))
            << "line " << k << ": (" << line.x1() << ", " << line.y1() << ") to (" << line.x2()
            << ", " << line.y2() << ")";
    }
}

TEST(CanvasTest, HugeCoordinatesAreClippedNotWrapped)
{
    ImageView view;
    view.ResetBitmap(50, 40);
    for (int y = 0; y < 40; ++y)
        std::memset(view.WritableRows()(y), 0xFF, 3 * 50);
    Canvas &canvas = view.canvas();
    canvas.Pen.width = 2;
    canvas.Pen.colour = kRed;
    // The ends lie 2^32 − 1 apart, more than a 32-bit int can hold.
    canvas.MoveTo(INT32_MIN, 20);
    canvas.LineTo(INT32_MAX, 20);
    canvas.MoveTo(25, -2000000000);
    canvas.LineTo(25, -1999999000); // wholly outside: nothing
    // Only the first line shows: two rows of 50 pixels are red, and 2000 − 100 = 1900 stay white.
    EXPECT_EQ(CountColours(view.Bitmap()),
              (ColourCounts{{kWhite, 50 * 40 - 2 * 50}, {kRed, 2 * 50}}));
}

TEST(ConvertBgr888ToRgb32Test, MatchesQtsConversionAtEveryWidth)
{
    std::mt19937 random(11);
    for (int width : {1, 2, 7, 8, 10, 11, 12, 13, 16, 17, 31, 500}) {
        QImage source(width, 3, QImage::Format_BGR888);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3 * width; ++x)
                source.scanLine(y)[x] = uint8_t(random());
        QImage converted;
        ConvertBgr888ToRgb32(source, converted);
        EXPECT_EQ(converted, source.convertToFormat(QImage::Format_RGB32)) << width;
    }
}

} // namespace
