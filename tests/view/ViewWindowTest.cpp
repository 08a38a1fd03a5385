#include "view/ViewWindow.h"
#include "support/Pictures.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace
{

constexpr Colour kWhite{255, 255, 255}, kBlue{0, 0, 200};

// What the image shows on the screen in its top left corner, pixel for
// pixel, and what the picture holds there (a corner keeps the painting
// cheap under an emulator).
const QRect kCorner(0, 0, 40, 30);

QImage Shown(ImageView &image)
{
    return image.grab(kCorner).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage AsShown(const QImage &bitmap)
{
    return bitmap.copy(kCorner).convertToFormat(QImage::Format_RGB32);
}

TEST(ViewWindowTest, ResizingTheWindowKeepsTheImage)
{
    ViewWindow view;
    view.resize(200, 100);
    EXPECT_EQ(view.Image->size(), QSize(500, 505));
    EXPECT_EQ(view.Image->Bitmap().size(), QSize(500, 505));
    EXPECT_EQ(&view.Image->Bitmap(), &view.Picture().Bitmap());
}

TEST(ViewWindowTest, ShowsThePictureOnlyOnceToldWhatChanged)
{
    ViewWindow view;
    view.resize(500, 505);
    EXPECT_EQ(Shown(*view.Image), AsShown(view.Picture().Bitmap()));
    const QImage white = AsShown(view.Picture().Bitmap());
    view.Picture().DrawLine({10, 10}, {35, 20}, kBlue);
    // A paint copies what was converted: the line is not there yet.
    EXPECT_EQ(Shown(*view.Image), white);
    view.ShowPictureNow();
    EXPECT_EQ(Shown(*view.Image), AsShown(view.Picture().Bitmap()));
    EXPECT_EQ(PixelColour(Shown(*view.Image), 10, 10), kBlue);
    // Later changes elsewhere leave the earlier ones shown.
    view.Picture().DrawLine({400, 400}, {450, 500}, kBlue);
    view.Picture().ClearImage(kWhite);
    view.ShowPictureSoon();
    EXPECT_EQ(Shown(*view.Image), white);
}

} // namespace
