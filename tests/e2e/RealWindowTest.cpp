// The real program in a private X server, driven with the mouse and the
// keyboard and read back from the screen. The pictures it shows are compared
// pixel for pixel with the same redraws done here, in the test process, on a
// panel of its own.

#include "e2e/support/ChildProcess.h"
#include "e2e/support/Polling.h"
#include "e2e/support/ScreenPixels.h"
#include "e2e/support/UserInput.h"
#include "e2e/support/VirtualDisplay.h"
#include "e2e/support/XClient.h"
#include "support/PanelFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>

// Readable failure messages for the titles and error texts compared below.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

const QString kPanelTitle = "Quillmere - Control Panel";
const QString kViewTitle = "Orthographical Axonometry of Parametric Surface";

// The image's pixel (x, y) appears at client (1 + x, 1 + y), inside the bevel;
// its last column and row lie beyond the frame and are not shown.
const QPoint kImageOrigin(1, 1);
const QSize kVisibleImage(499, 504);

// Points within the panel's client area where a user clicks each control.
const QPoint kStartButton(197 + 19, 85 + 10);
const QPoint kExitButton(242 + 20, 85 + 10);
const QPoint kEditX1(193 + 20, 33 + 10);

QPoint WeightBox(int i, int j)
{
    return {40 + 48 * j + 15, 136 + 24 * i + 11};
}

QImage WhiteImage()
{
    QImage white(kVisibleImage, QImage::Format_RGB32);
    white.fill(kWhite);
    return white;
}

class RealWindowTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(workDir_.isValid());
        display_ = std::make_unique<VirtualDisplay>(workDir_.filePath("xvfb.log"));
        ASSERT_TRUE(display_->Ready()) << "Xvfb did not start: " << Read("xvfb.log").toStdString();
        x_ = std::make_unique<XClient>(display_->Name());
        ASSERT_EQ(x_->Problem(), "");
        input_ = std::make_unique<UserInput>(display_->Name());
        program_ = std::make_unique<ChildProcess>(QUILLMERE_PROGRAM, QStringList(),
                                                  ProgramEnvironment(), ErrorFile());
        ASSERT_TRUE(program_->Started()) << QUILLMERE_PROGRAM;
        ASSERT_TRUE(WaitUntil([this] { return FindWindows(); }))
            << "the two windows did not appear; the program said: "
            << ErrorOutput().join('|').toStdString();
        ASSERT_TRUE(WaitUntil([this] { return Painted(); })) << "the windows were never painted";
    }

    // The view's image area as the screen shows it.
    QImage ViewImage() const
    {
        return x_->Grab(QRect(view_.geometry.topLeft() + kImageOrigin, kVisibleImage));
    }

    // The in-process panel's picture after its last redraw, as the screen
    // should show it.
    QImage Rendering()
    {
        return Snapshot()
            .copy(QRect(QPoint(0, 0), kVisibleImage))
            .convertToFormat(QImage::Format_RGB32);
    }

    AssertionResult ShowsPicture(const QImage &expected) const
    {
        QImage seen;
        if (WaitUntil([&] { return Differences(seen = ViewImage(), expected).isEmpty(); }))
            return AssertionSuccess();
        return AssertionFailure() << "the view's picture: "
                                  << Differences(seen, expected).toStdString();
    }

    AssertionResult Click(QPoint panelPoint)
    {
        if (input_->Click(panel_.geometry.topLeft() + panelPoint))
            return AssertionSuccess();
        return AssertionFailure() << input_->Problem().toStdString();
    }

    // A click into a control that takes keys, then the wait until the panel
    // has the keyboard: only then do typed keys reach that control.
    AssertionResult ClickToType(QPoint panelPoint)
    {
        if (const AssertionResult clicked = Click(panelPoint); !clicked)
            return clicked;
        if (WaitUntil([this] { return x_->InputFocus() == panel_.id; }))
            return AssertionSuccess();
        return AssertionFailure() << "the panel never got the keyboard focus";
    }

    AssertionResult Press(const QString &keys)
    {
        if (input_->Key(keys))
            return AssertionSuccess();
        return AssertionFailure() << input_->Problem().toStdString();
    }

    AssertionResult Type(const QString &text)
    {
        if (input_->Type(text))
            return AssertionSuccess();
        return AssertionFailure() << input_->Problem().toStdString();
    }

    // The lines the program has written to its standard error stream.
    QStringList ErrorOutput() const { return Read("stderr").split('\n', Qt::SkipEmptyParts); }

    AssertionResult ReportsErrors(const QStringList &expected) const
    {
        WaitUntil([&] { return ErrorOutput().size() >= expected.size(); });
        if (ErrorOutput() == expected)
            return AssertionSuccess();
        return AssertionFailure() << "standard error holds \""
                                  << ErrorOutput().join("|").toStdString() << "\"";
    }

    std::optional<TopLevelWindow> WaitForErrorBox() const
    {
        std::optional<TopLevelWindow> box;
        WaitUntil([&] { return (box = NewWindow()).has_value(); });
        return box;
    }

    AssertionResult DismissWithReturn(const TopLevelWindow &box)
    {
        if (!WaitUntil([&] { return x_->InputFocus() == box.id; }))
            return AssertionFailure() << "the error box never got the keyboard focus";
        if (const AssertionResult pressed = Press("Return"); !pressed)
            return pressed;
        if (WaitUntil([&] { return !x_->IsViewable(box.id); }))
            return AssertionSuccess();
        return AssertionFailure() << "the error box stayed after Return";
    }

    // True once the program has handled every event sent to it before.
    bool HandlesEvents() { return x_->Ping(view_.id, kPatience); }

    // Types digits over the selected text of the weight box that has the
    // focus, one key at a time, each a redraw of its own.
    void TypeWeightKeyByKey(int i, int j, const QString &digits)
    {
        ASSERT_TRUE(Press("ctrl+a"));
        QString text;
        for (const QChar digit : digits) {
            ASSERT_TRUE(Type(digit));
            text += digit;
            SetWeight(i, j, text.toInt());
            ASSERT_TRUE(ShowsPicture(Rendering()))
                << "m" << i << j << " typed as " << text.toStdString();
        }
    }

    // In this order, so that the program ends before its server.
    QTemporaryDir workDir_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<XClient> x_;
    std::unique_ptr<UserInput> input_;
    std::unique_ptr<ChildProcess> program_;
    TopLevelWindow panel_, view_;

private:
    QString ErrorFile() const { return workDir_.filePath("stderr"); }

    QString Read(const QString &name) const
    {
        QFile file(workDir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // A runtime directory of its own keeps Qt from warning on standard error,
    // which must hold the program's error texts only.
    QProcessEnvironment ProgramEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_->Name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_RUNTIME_DIR", workDir_.path());
        return environment;
    }

    // By the start of their titles, so that other tests still run when the
    // titles are wrong.
    bool FindWindows()
    {
        for (const TopLevelWindow &window : x_->ViewableWindows()) {
            if (window.title.startsWith(kPanelTitle))
                panel_ = window;
            else if (window.title.startsWith(kViewTitle))
                view_ = window;
        }
        return panel_.id != 0 && view_.id != 0;
    }

    // An unpainted window shows the black of the screen behind it.
    bool Painted() const
    {
        return !IsBlack(panel_.geometry.topLeft()) && !IsBlack(view_.geometry.topLeft());
    }

    bool IsBlack(QPoint screenPoint) const
    {
        const QImage pixel = x_->Grab(QRect(screenPoint, QSize(1, 1)));
        return pixel.isNull() || Rgb(pixel.pixel(0, 0)) == Rgb(qRgb(0, 0, 0));
    }

    std::optional<TopLevelWindow> NewWindow() const
    {
        for (const TopLevelWindow &window : x_->ViewableWindows())
            if (window.id != panel_.id && window.id != view_.id)
                return window;
        return std::nullopt;
    }
};

TEST_F(RealWindowTest, StartsWithBothWindowsInPlaceAndAWhiteView)
{
    EXPECT_EQ(panel_.geometry, QRect(38, 90, 312, 285));
    EXPECT_EQ(view_.geometry, QRect(350, 90, 500, 505));
    EXPECT_TRUE(ShowsPicture(WhiteImage()));
    EXPECT_TRUE(HandlesEvents());
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, WindowTitlesAreTheCaptionsAlone)
{
    EXPECT_EQ(panel_.title, kPanelTitle);
    EXPECT_EQ(view_.title, kViewTitle);
}

TEST_F(RealWindowTest, StartShowsTheSceneOfTheStoredValues)
{
    ASSERT_TRUE(Click(kStartButton));
    panel().Construction();
    EXPECT_TRUE(ShowsPicture(Rendering()));
    const QImage seen = ViewImage();
    EXPECT_GT(CountColour(seen, kRed), 0);
    EXPECT_GT(CountColour(seen, kGreen), 0);
    EXPECT_GT(CountColour(seen, kBlue), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, TypingOverAWeightRedrawsAfterEveryKeyAndLeavingClampsIt)
{
    ASSERT_TRUE(ClickToType(WeightBox(1, 1)));
    ASSERT_NO_FATAL_FAILURE(TypeWeightKeyByKey(1, 1, "120"));
    ASSERT_NO_FATAL_FAILURE(TypeWeightKeyByKey(1, 1, "900"));
    // Leaving the box puts the text within range: 500, and a redraw.
    ASSERT_TRUE(Click(kEditX1));
    SetWeight(1, 1, 500);
    EXPECT_TRUE(ShowsPicture(Rendering()));
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, ZeroWeightAtTheFirstCornerLeavesTheNetAndAnErrorBox)
{
    ASSERT_TRUE(Click(kStartButton));
    panel().Construction();
    ASSERT_TRUE(ShowsPicture(Rendering()));

    ASSERT_TRUE(ClickToType(WeightBox(0, 0)));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("0"));
    EXPECT_TRUE(ReportsErrors({"Invalid floating point operation."}));
    const std::optional<TopLevelWindow> box = WaitForErrorBox();
    ASSERT_TRUE(box) << "no error box appeared";
    ASSERT_TRUE(DismissWithReturn(*box));

    SetWeight(0, 0, 0);
    EXPECT_EQ(errors, std::vector<QString>{"Invalid floating point operation."});
    EXPECT_TRUE(ShowsPicture(Rendering()));
    const QImage seen = ViewImage();
    EXPECT_GT(CountColour(seen, kRed), 0);
    EXPECT_GT(CountColour(seen, kGreen), 0);
    EXPECT_EQ(CountColour(seen, kBlue), 0);

    // The program goes on: typing the weight back redraws the whole scene.
    ASSERT_TRUE(ClickToType(WeightBox(0, 0)));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("100"));
    SetWeight(0, 0, 100);
    EXPECT_TRUE(ShowsPicture(Rendering()));
    EXPECT_EQ(ErrorOutput(), QStringList{"Invalid floating point operation."});
}

TEST_F(RealWindowTest, EqualLeftAndRightEdgesReportADivisionByZeroAndDrawNothing)
{
    ASSERT_TRUE(ClickToType(kEditX1));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("300"));
    ASSERT_TRUE(Click(kStartButton));
    EXPECT_TRUE(ReportsErrors({"Floating point division by zero."}));
    const std::optional<TopLevelWindow> box = WaitForErrorBox();
    ASSERT_TRUE(box) << "no error box appeared";
    ASSERT_TRUE(DismissWithReturn(*box));

    // The redraw stopped before drawing anything into the cleared image, and
    // the view, white before, shows nothing new.
    panel().EditX1->setText("300");
    panel().Construction();
    EXPECT_EQ(errors, std::vector<QString>{"Floating point division by zero."});
    EXPECT_TRUE(Differences(Rendering(), WhiteImage()).isEmpty());
    ASSERT_TRUE(HandlesEvents());
    EXPECT_TRUE(ShowsPicture(WhiteImage()));

    // With the edges apart again the next Start draws the scene.
    ASSERT_TRUE(ClickToType(kEditX1));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("-300"));
    ASSERT_TRUE(Click(kStartButton));
    panel().EditX1->setText("-300");
    panel().Construction();
    EXPECT_TRUE(ShowsPicture(Rendering()));
    EXPECT_EQ(ErrorOutput(), QStringList{"Floating point division by zero."});
}

TEST_F(RealWindowTest, ClosingThePanelLeavesTheViewWithItsPicture)
{
    ASSERT_TRUE(Click(kStartButton));
    panel().Construction();
    const QImage picture = Rendering();
    ASSERT_TRUE(ShowsPicture(picture));

    x_->RequestClose(panel_.id);
    ASSERT_TRUE(WaitUntil([this] { return !x_->IsViewable(panel_.id); }));
    EXPECT_TRUE(HandlesEvents());
    EXPECT_TRUE(x_->IsViewable(view_.id));
    EXPECT_TRUE(ShowsPicture(picture));

    // Closing the view, the main window, still ends the program.
    x_->RequestClose(view_.id);
    ASSERT_TRUE(program_->WaitForExit(kPatience));
    EXPECT_EQ(program_->ExitCode(), 0);
}

TEST_F(RealWindowTest, ClosingTheViewEndsTheProgram)
{
    x_->RequestClose(view_.id);
    ASSERT_TRUE(program_->WaitForExit(kPatience));
    EXPECT_EQ(program_->ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, ExitEndsTheProgram)
{
    ASSERT_TRUE(Click(kExitButton));
    ASSERT_TRUE(program_->WaitForExit(kPatience));
    EXPECT_EQ(program_->ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

} // namespace
