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

// The view keeps what its picture shows: a redraw that stopped while reading
// its entries leaves the picture, and what it is said to show, as they were,
// and only adds why it stopped.
TEST(ViewWindowTest, TellsWhatThePictureShowsSinceTheLastClearing)
{
    ViewWindow view;
    view.resize(500, 505);
    const auto description = [&] { return view.Image->accessibleDescription().toStdString(); };
    EXPECT_EQ(view.Image->accessibleName(), "Picture of the surface");
    EXPECT_EQ(description(), "Nothing drawn yet; Start draws the surface.");
    view.ShowRedraw(Redraw(view.Picture(), ParameterEntries{}));
    EXPECT_EQ(Shown(*view.Image), AsShown(view.Picture().Bitmap()));
    const std::string stored = "Left -300, right 300, bottom -300, top 306; "
                               "horizontal angle 20°, vertical angle 30°.";
    EXPECT_EQ(description(), stored);
    const QImage drawn = view.Picture().Bitmap().copy();
    view.ShowRedraw(Redraw(view.Picture(), {.X2 = "1e400", .Alpha = 45}));
    EXPECT_EQ(description(), stored + " The redraw stopped: Floating point overflow.");
    EXPECT_EQ(view.Picture().Bitmap(), drawn);
    view.ShowRedraw(Redraw(view.Picture(), {.X1 = "1e308", .X2 = "-1e308", .Alpha = 45}));
    EXPECT_EQ(description(), "Left 1e+308, right -1e+308, bottom -300, top out of range; "
                             "horizontal angle 45°, vertical angle 30°. "
                             "The redraw stopped: Floating point overflow.");
}

} // namespace
