#include "view/ViewWindow.h"
#include "support/Pictures.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace
{

// A view set up like the program's, with a projection that drops z and a
// window that maps plane (x, y) to column x, row 505 - y.
constexpr Colour kWhite{255, 255, 255}, kRed{200, 0, 0}, kGreen{0, 180, 0}, kBlue{0, 0, 200};

class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(500, 505);
        view.PrepareImage(500, 505);
        view.ClearImage(kWhite);
        view.Image->canvas().Pen.width = 2;
        view.SetWindow(0, 500, 0, 505);
        view.Axonometry = {.Axo11 = 1, .Axo21 = 0, .Axo12 = 0, .Axo22 = 1, .Axo13 = 0, .Axo23 = 0};
    }

    // The world point that lands on pixel (column, row).
    static Point3D At(double column, double row) { return {column, 505 - row, 0}; }

    Colour Pixel(int column, int row) { return PixelColour(view.Image->Bitmap(), column, row); }

    // Colours other than white, with how many pixels carry each.
    ColourCounts Colours()
    {
        ColourCounts colours = CountColours(view.Image->Bitmap());
        colours.erase(kWhite);
        return colours;
    }

    ViewWindow view;
};

TEST_F(ViewTest, ClearImageStoresBlueGreenRed)
{
    view.ClearImage({10, 20, 30});
    for (int y : {0, 1, 252, 504}) {
        const uint8_t *row = view.Image->Bitmap().constScanLine(y);
        for (int x = 0; x < 500; ++x)
            ASSERT_TRUE(row[3 * x] == 30 && row[3 * x + 1] == 20 && row[3 * x + 2] == 10)
                << x << ',' << y;
    }
}

TEST_F(ViewTest, ResizingTheWindowKeepsTheImage)
{
    view.resize(200, 100);
    EXPECT_EQ(view.Image->size(), QSize(500, 505));
    EXPECT_EQ(view.Image->Bitmap().size(), QSize(500, 505));
    EXPECT_EQ(view.PixelX(250), 250);
}

TEST_F(ViewTest, PixelPolylineDrawsCountMinusOneSegmentsAndKeepsTheBuffer)
{
    // Even entries lie in column 0, odd ones further right: every segment
    // leaves its own mark.
    for (int k = 0; k < 801; ++k)
        view.Points[k] = k % 2 == 0 ? At(0, k) : At(k, k - 1);
    const PointBuffer before = view.Points;
    view.PixelPolyline(view.Points, 21, kBlue);
    EXPECT_EQ(view.Points, before);
    // Entry 20 ends the polyline: the segment on to entry 21 is not drawn.
    EXPECT_EQ(Pixel(19, 18), kBlue);
    EXPECT_EQ(Pixel(21, 20), kWhite);
    EXPECT_EQ(Pixel(0, 20), kBlue);
}

TEST_F(ViewTest, PolylineOf801PointsEndsWithEntry800)
{
    for (int k = 0; k < 801; ++k)
        view.Points[k] = At(k % 400, k < 400 ? 10 : k < 800 ? 20 : 30);
    view.PixelPolyline(view.Points, 801, kBlue);
    // The last segment runs from entry 799 (399, 20) to entry 800 (0, 30).
    EXPECT_EQ(Pixel(0, 30), kBlue);
}

TEST_F(ViewTest, CountsBelowTwoDrawNothing)
{
    view.Points[0] = At(10, 10);
    view.Points[1] = At(20, 10);
    view.PixelPolyline(view.Points, 1, kBlue);
    view.PixelPolyline(view.Points, 0, kBlue);
    view.PenPolyline(view.Points, 1, kRed);
    EXPECT_TRUE(Colours().empty());
}

TEST_F(ViewTest, PenSegmentsUseExactlyThePenColour)
{
    view.PenSegment(At(10, 10), At(100, 60), kGreen);
    EXPECT_EQ(view.Image->canvas().Pen.colour, kGreen);
    view.PenSegment(At(10, 100), At(100, 40), kRed);
    EXPECT_EQ(view.Image->canvas().Pen.colour, kRed);
    const auto colours = Colours();
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_GT(colours.at(kGreen), 2 * 90);
    EXPECT_GT(colours.at(kRed), 2 * 90);
}

TEST_F(ViewTest, PenLinesAreTwoPixelsWide)
{
    view.PenSegment(At(100, 200), At(300, 200), kRed);
    int covered = 0;
    for (int y = 190; y <= 210; ++y)
        covered += Pixel(200, y) == kRed;
    EXPECT_EQ(covered, 2);
}

TEST_F(ViewTest, PenLinesAreClippedWhateverTheirSize)
{
    // From inside the image far beyond every border: drawn up to the border.
    for (double far : {1e3, 1e6, 2e9}) {
        view.ClearImage(kWhite);
        view.PenSegment(At(250, 250), At(250 + far, 250), kGreen);
        EXPECT_EQ(Pixel(499, 250), kGreen) << far;
        EXPECT_EQ(Pixel(250, 250), kGreen) << far;
    }
    view.ClearImage(kWhite);
    view.PenSegment(At(-2e9, -2e9), At(2e9, 2e9), kGreen);
    EXPECT_EQ(Pixel(100, 100), kGreen);
}

TEST_F(ViewTest, PixelSegmentWithAnEndOutsideIsLeftOut)
{
    view.Points[0] = At(10, 10);
    view.Points[1] = At(20, 10);
    view.Points[2] = At(500, 10); // column 500 lies outside
    view.Points[3] = At(30, 20);
    view.Points[4] = At(40, 20);
    view.PixelPolyline(view.Points, 5, kBlue);
    EXPECT_EQ(Colours(), (ColourCounts{{kBlue, 11 + 11}}));
}

TEST_F(ViewTest, PixelSegmentsGoThroughTheMapping)
{
    view.SetWindow(-300, 300, -300, 306);
    view.SetView(20, 30);
    const Point3D corner{-150, -150, -100};
    view.PixelSegment(corner, corner, kBlue);
    // Plane (-89.65..., 9.52...) on the default window.
    const int column = view.PixelX(view.Project(corner).x);
    const int row = view.PixelY(view.Project(corner).y);
    EXPECT_EQ(column, 175);
    EXPECT_EQ(row, 247);
    EXPECT_EQ(Colours(), (ColourCounts{{kBlue, 1}}));
    EXPECT_EQ(Pixel(column, row), kBlue);
}

} // namespace
