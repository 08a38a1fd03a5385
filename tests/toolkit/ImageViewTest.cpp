/*
 * Compares the conversion of 24-bit BGR pictures to RGB32 with Qt's own, pixel for pixel, and
 * checks what the widget paints from it. The sources are filled with random bytes from fixed
 * seeds, so a failure repeats. A view is told of changes by rectangle, and what lies outside one
 * keeps its old look.
 */
#include "toolkit/ImageView.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

TEST(ConvertBgr888ToRgb32Test, MatchesQtsConversionAtEveryWidth)
{
    std::mt19937 random(11);
    for (int width : {1, 2, 7, 8, 10, 11, 12, 13, 16, 17, 31, 500}) {
        QImage source(width, 3, QImage::Format_BGR888);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3 * width; ++x)
                source.scanLine(y)[x] = uint8_t(random());
        // Starts null, so the conversion has to give it its size and format.
        QImage converted;
        ConvertBgr888ToRgb32(source, converted);
        EXPECT_EQ(converted, source.convertToFormat(QImage::Format_RGB32)) << width;
    }
}

TEST(ConvertBgr888ToRgb32Test, APartConvertsOnlyThatPart)
{
    std::mt19937 random(13);
    QImage source(40, 30, QImage::Format_BGR888);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 3 * 40; ++x)
            source.scanLine(y)[x] = uint8_t(random());
    QImage converted(40, 30, QImage::Format_RGB32);
    converted.fill(Qt::black);
    // Covers x 3 to 23 and y 4 to 12; the rest must stay black.
    const QRect part(3, 4, 21, 9);
    ConvertBgr888ToRgb32(source, converted, part);
    const QImage whole = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(converted.pixel(x, y),
                      part.contains(x, y) ? whole.pixel(x, y) : qRgb(0, 0, 0))
                << x << ", " << y;
}

TEST(ImageViewTest, PaintsTheConversionOfWhatItWasToldChanged)
{
    QImage bitmap(30, 20, QImage::Format_BGR888);
    bitmap.fill(Qt::white);
    ImageView view;
    view.resize(30, 20);
    view.Show(bitmap);
    const auto shown = [&] { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(shown(), bitmap.convertToFormat(QImage::Format_RGB32));
    bitmap.setPixelColor(5, 6, Qt::red);
    bitmap.setPixelColor(25, 16, Qt::red);
    // Takes in the red pixel at 5, 6 but not the one at 25, 16, which stays white although the
    // bitmap has changed.
    view.Refresh(QRect(0, 0, 10, 10));
    EXPECT_EQ(shown().pixelColor(5, 6), QColor(Qt::red));
    EXPECT_EQ(shown().pixelColor(25, 16), QColor(Qt::white));
}

} // namespace
