// The real program on a scaled screen, scaled as a desktop scales it: through
// the X resource Xft.dpi (144 for 1.5, 192 for 2) or the environment variable
// QT_SCALE_FACTOR, which Qt 6.4 on X11 both take as they are, unrounded. The
// whole program grows by the factor, and its picture with it: at a whole
// factor every pixel becomes a square block of pixels, at a fractional one
// the picture is still whole and shows its own colours only, nothing blurred.

#include "e2e/support/Clipboard.h"
#include "e2e/support/Polling.h"
#include "e2e/support/ScreenFixture.h"
#include "e2e/support/ScreenPixels.h"

#include <QRegularExpression>

#include <cmath>
#include <ostream>
#include <set>
#include <vector>

namespace
{

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// Room for both windows at twice their sizes.
const QSize kScreen(1920, 1200);

// Where the desktop puts the factor.
enum class Channel { Environment, XResource };

struct Scaling {
    Channel channel;
    const char *name;    // of the variable or the resource
    const char *setting; // its value
    double factor;       // what it means
};

const Scaling kScalings[] = {
    {Channel::Environment, "QT_SCALE_FACTOR", "1", 1},
    {Channel::Environment, "QT_SCALE_FACTOR", "1.5", 1.5},
    {Channel::Environment, "QT_SCALE_FACTOR", "2", 2},
    {Channel::XResource, "Xft.dpi", "144", 1.5},
    {Channel::XResource, "Xft.dpi", "192", 2},
};

std::vector<Scaling> WholeFactors()
{
    std::vector<Scaling> whole;
    for (const Scaling &scaling : kScalings)
        if (scaling.factor == std::floor(scaling.factor))
            whole.push_back(scaling);
    return whole;
}

void PrintTo(const Scaling &scaling, std::ostream *out)
{
    *out << scaling.name << '=' << scaling.setting;
}

// Whether every edge lies within one screen pixel of the exact scaled one:
// Qt rounds sizes such as 427.5 its own way.
AssertionResult NearlyScaled(QRect seen, QRect unscaled, double factor)
{
    const double edges[4][2] = {
        {double(seen.left()), unscaled.left() * factor},
        {double(seen.top()), unscaled.top() * factor},
        {double(seen.left() + seen.width()), (unscaled.left() + unscaled.width()) * factor},
        {double(seen.top() + seen.height()), (unscaled.top() + unscaled.height()) * factor},
    };
    for (const auto &[edge, exact] : edges)
        if (std::abs(edge - exact) > 1)
            return AssertionFailure()
                   << "(" << seen.x() << ", " << seen.y() << ") " << seen.width() << " x "
                   << seen.height() << " is not (" << unscaled.x() << ", " << unscaled.y() << ") "
                   << unscaled.width() << " x " << unscaled.height() << " times " << factor;
    return AssertionSuccess();
}

std::set<QRgb> Colours(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// The first few, enough to tell blending from a stray colour.
std::string Listed(const std::set<QRgb> &colours)
{
    constexpr qsizetype kShown = 8;
    QStringList names;
    for (const QRgb colour : colours)
        names << Hex(colour);
    if (names.size() <= kShown)
        return names.join(' ').toStdString();
    return QString("%1 ... (%2 colours)")
        .arg(names.mid(0, kShown).join(' '))
        .arg(names.size())
        .toStdString();
}

// The smallest rectangle holding every pixel that is not white.
QRect Extent(const QImage &image)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// Each pixel of image as a factor x factor block.
QImage Blocks(const QImage &image, int factor)
{
    QImage blocks(image.size() * factor, QImage::Format_RGB32);
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x)
            blocks.setPixel(x, y, image.pixel(x / factor, y / factor));
    return blocks;
}

class ScaledScreenTest : public ScreenFixture, public ::testing::WithParamInterface<Scaling>
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(StartScreen(kScreen));
        const Scaling &scaling = GetParam();
        QProcessEnvironment environment = screen_->Environment();
        if (scaling.channel == Channel::Environment)
            environment.insert(scaling.name, scaling.setting);
        else
            ASSERT_TRUE(screen_->X().SetResources(
                QString("%1:\t%2\n").arg(scaling.name, scaling.setting).toLatin1()));
        ASSERT_NO_FATAL_FAILURE(StartProgram(BuiltProgram(QUILLMERE_PROGRAM), environment));
        visibleImage_ = VisibleImage();
    }

    double Factor() const { return GetParam().factor; }

    // The screen pixels lying wholly within the image's visible part, so that
    // no pixel of the bevel around it is among them.
    QRect ImageArea() const
    {
        const QRectF exact(QPointF(visibleImage_.topLeft()) * Factor(),
                           QSizeF(visibleImage_.size()) * Factor());
        const QPoint topLeft(int(std::ceil(exact.left())), int(std::ceil(exact.top())));
        const QPoint end(int(std::floor(exact.right())), int(std::floor(exact.bottom())));
        return QRect(topLeft, end - QPoint(1, 1)).translated(screen_->View().geometry.topLeft());
    }

    QImage ImageOnScreen() const { return screen_->X().Grab(ImageArea()); }

    // Where a pixel extent of the image lies in ImageArea(), each edge exact
    // to one screen pixel.
    AssertionResult ScaledExtent(const QRect &seen, const QRect &extent) const
    {
        const QPoint areaOffset = ImageArea().topLeft() - screen_->View().geometry.topLeft();
        const QRect unscaled = extent.translated(visibleImage_.topLeft());
        return NearlyScaled(seen.translated(areaOffset), unscaled, Factor());
    }

    AssertionResult PressStart()
    {
        const QPoint button =
            screen_->Panel().geometry.topLeft() + PlaceOf(*panel().StartButton) * Factor();
        if (screen_->Input().Click(button))
            return AssertionSuccess();
        return AssertionFailure() << screen_->Input().Problem().toStdString();
    }

    // In the view's own unscaled pixels.
    QRect visibleImage_;
};

TEST_P(ScaledScreenTest, BothWindowsGrowByTheFactorAtTheirScaledPlaces)
{
    EXPECT_TRUE(NearlyScaled(screen_->Panel().geometry, kPanelPlace, Factor()));
    EXPECT_TRUE(NearlyScaled(screen_->View().geometry, kViewPlace, Factor()));
    EXPECT_EQ(screen_->ErrorOutput(), QStringList());
}

TEST_P(ScaledScreenTest, StartShowsTheWholePictureInItsOwnColoursOnly)
{
    ASSERT_TRUE(PressStart());
    panel().Redraw();
    const QImage expected = ShownRendering();
    const std::set<QRgb> colours = Colours(expected);
    ASSERT_EQ(colours, (std::set<QRgb>{kWhite, kRed, kGreen, kBlue}));
    QImage seen;
    WaitUntil([&] {
        seen = ImageOnScreen();
        return Colours(seen) == colours && ScaledExtent(Extent(seen), Extent(expected));
    });
    EXPECT_EQ(Listed(Colours(seen)), Listed(colours));
    // Neither cut nor shifted: the scene reaches as far as the factor takes it.
    EXPECT_TRUE(ScaledExtent(Extent(seen), Extent(expected)));
    EXPECT_EQ(screen_->ErrorOutput(), QStringList());
}

// Ctrl+C copies the bitmap itself, 500 x 505 pixels, not the scaled screen.
TEST_P(ScaledScreenTest, CtrlCCopiesTheBitmapAtItsOwnSize)
{
    ASSERT_TRUE(PressStart());
    panel().Redraw();
    const QImage expected = PlainBitmap().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(screen_->Input().Click(ImageArea().center()));
    ASSERT_TRUE(WaitUntil([&] { return screen_->X().InputFocus() == screen_->View().id; }));
    ASSERT_TRUE(screen_->Input().Key("ctrl+c"));
    QImage held;
    EXPECT_TRUE(WaitUntil([&] {
        return (held = ClipboardImage(screen_->DisplayName())) == expected;
    })) << Differences(held, expected).toStdString();
    EXPECT_EQ(held.size(), QSize(500, 505));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledScreenTest, ::testing::ValuesIn(kScalings), PrintedName);

class WholeFactorTest : public ScaledScreenTest
{
};

TEST_P(WholeFactorTest, EveryBlockOfTheScreenIsOnePixelOfThePicture)
{
    const int factor = int(Factor());
    EXPECT_EQ(screen_->View().geometry.size(), kViewPlace.size() * factor);
    ASSERT_TRUE(PressStart());
    panel().Redraw();
    const QImage expected = Blocks(ShownRendering(), factor);
    QImage seen;
    WaitUntil([&] { return (seen = ImageOnScreen()) == expected; });
    EXPECT_EQ(Differences(seen, expected), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, WholeFactorTest, ::testing::ValuesIn(WholeFactors()),
                         PrintedName);

} // namespace
