// The real program in a private X server, driven with the mouse and the
// keyboard and read back from the screen. The pictures it shows are compared
// pixel for pixel with the same redraws done here, in the test process, on a
// panel of its own.

#include "e2e/support/Polling.h"
#include "e2e/support/ProgramOnScreen.h"
#include "e2e/support/ScreenPixels.h"
#include "support/PanelFixture.h"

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
const QString kErrorBoxTitle = "Quillmere";

// The image's pixel (x, y) appears at client (1 + x, 1 + y), inside the bevel;
// its last column and row lie beyond the frame and are not shown.
const QPoint kImageOrigin(1, 1);
const QSize kVisibleImage(499, 504);

// Points within the panel's client area where a user clicks each control.
const QPoint kStartButton(197 + 19, 85 + 10);
const QPoint kExitButton(242 + 20, 85 + 10);
const QPoint kEditX1(193 + 20, 33 + 10);
const QPoint kEditX2(239 + 19, 33 + 10);
const QRect kEditY2(239, 59, 39, 21);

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
        screen_ = std::make_unique<ProgramOnScreen>(QSize(1024, 768), Where());
        ASSERT_EQ(screen_->Problem(), "");
        const QString problem = screen_->Start(QUILLMERE_PROGRAM, screen_->Environment());
        ASSERT_EQ(problem, "");
        panel_ = screen_->Panel();
        view_ = screen_->View();
    }

    virtual Desktop Where() const { return Desktop::Bare; }

    XClient &x() const { return screen_->X(); }
    ChildProcess &program() const { return screen_->Program(); }

    // The window as it stands now: a window manager may move or resize it
    // after it first appears.
    TopLevelWindow Now(const TopLevelWindow &window) const
    {
        for (const TopLevelWindow &current : x().ViewableWindows())
            if (current.id == window.id)
                return current;
        return {};
    }

    // The view's image area as the screen shows it.
    QImage ViewImage() const
    {
        return x().Grab(QRect(view_.geometry.topLeft() + kImageOrigin, kVisibleImage));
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

    AssertionResult Done(bool succeeded) const
    {
        if (succeeded)
            return AssertionSuccess();
        return AssertionFailure() << screen_->Input().Problem().toStdString();
    }

    AssertionResult ClickOnScreen(QPoint screenPoint)
    {
        return Done(screen_->Input().Click(screenPoint));
    }

    AssertionResult Click(QPoint panelPoint)
    {
        return ClickOnScreen(panel_.geometry.topLeft() + panelPoint);
    }

    // A click into a control that takes keys, then the wait until the panel
    // has the keyboard: only then do typed keys reach that control.
    AssertionResult ClickToType(QPoint panelPoint)
    {
        if (const AssertionResult clicked = Click(panelPoint); !clicked)
            return clicked;
        return HasKeyboard(panel_);
    }

    AssertionResult HasKeyboard(const TopLevelWindow &window) const
    {
        if (WaitUntil([&] { return x().InputFocus() == window.id; }))
            return AssertionSuccess();
        return AssertionFailure() << "\"" << window.title.toStdString()
                                  << "\" never got the keyboard focus";
    }

    AssertionResult Press(const QString &keys) { return Done(screen_->Input().Key(keys)); }

    AssertionResult Type(const QString &text) { return Done(screen_->Input().Type(text)); }

    AssertionResult TurnWheel(QPoint panelPoint, int notches)
    {
        return Done(screen_->Input().Wheel(panel_.geometry.topLeft() + panelPoint, notches));
    }

    // The lines the program has written to its standard error stream.
    QStringList ErrorOutput() const { return screen_->ErrorOutput(); }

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
        if (const AssertionResult focused = HasKeyboard(box); !focused)
            return focused;
        if (const AssertionResult pressed = Press("Return"); !pressed)
            return pressed;
        if (WaitUntil([&] { return !x().IsViewable(box.id); }))
            return AssertionSuccess();
        return AssertionFailure() << "the error box stayed after Return";
    }

    // True once the program has handled every event sent to it before.
    bool HandlesEvents() { return x().Ping(view_.id, kPatience); }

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

    // Makes the left and the right edge equal and presses Start: the redraw
    // clears the image and stops at once, with an error box.
    std::optional<TopLevelWindow> FailARedraw()
    {
        std::optional<TopLevelWindow> box;
        if (ClickToType(kEditX1) && Press("ctrl+a") && Type("300") && Click(kStartButton))
            box = WaitForErrorBox();
        return box;
    }

    std::unique_ptr<ProgramOnScreen> screen_;
    TopLevelWindow panel_, view_;

private:
    std::optional<TopLevelWindow> NewWindow() const
    {
        for (const TopLevelWindow &window : x().ViewableWindows())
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

    x().RequestClose(panel_.id);
    ASSERT_TRUE(WaitUntil([this] { return !x().IsViewable(panel_.id); }));
    EXPECT_TRUE(HandlesEvents());
    EXPECT_TRUE(x().IsViewable(view_.id));
    EXPECT_TRUE(ShowsPicture(picture));

    // Closing the view, the main window, still ends the program.
    x().RequestClose(view_.id);
    ASSERT_TRUE(program().WaitForExit(kPatience));
    EXPECT_EQ(program().ExitCode(), 0);
}

TEST_F(RealWindowTest, ClosingTheViewEndsTheProgram)
{
    x().RequestClose(view_.id);
    ASSERT_TRUE(program().WaitForExit(kPatience));
    EXPECT_EQ(program().ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, ExitEndsTheProgram)
{
    ASSERT_TRUE(Click(kExitButton));
    ASSERT_TRUE(program().WaitForExit(kPatience));
    EXPECT_EQ(program().ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

// The same program on a bare X server and under a window manager.
class OnDesktop : public RealWindowTest, public ::testing::WithParamInterface<Desktop>
{
protected:
    Desktop Where() const override { return GetParam(); }
};

std::string DesktopName(const ::testing::TestParamInfo<Desktop> &info)
{
    return info.param == Desktop::Bare ? "Bare" : "WindowManager";
}

TEST_P(OnDesktop, WindowsStandAtTheirPlacesWithTheirSizes)
{
    // The panel's stored place and size are those of its outer frame, the
    // view's place that of its frame and its size that of its client area.
    EXPECT_TRUE(WaitUntil([&] { return Now(panel_).frame == QRect(38, 90, 312, 285); }))
        << "the panel's frame stands at " << Now(panel_).frame.x() << ", " << Now(panel_).frame.y()
        << ", " << Now(panel_).frame.width() << " x " << Now(panel_).frame.height();
    const TopLevelWindow view = Now(view_);
    EXPECT_EQ(view.frame.topLeft(), QPoint(350, 90));
    EXPECT_EQ(view.geometry.size(), QSize(500, 505));
    // The weight grid, the lowest control, still fits into the panel.
    EXPECT_GE(Now(panel_).geometry.height(), 136 + 24 * 3 + 22);
    if (GetParam() == Desktop::Bare) {
        EXPECT_EQ(Now(panel_).geometry, QRect(38, 90, 312, 285));
    }
}

TEST_P(OnDesktop, EnterPressesTheFocusedButton)
{
    // The panel, shown last, has the keyboard, and its focus starts on Start.
    ASSERT_TRUE(HasKeyboard(panel_));
    ASSERT_TRUE(Press("Return"));
    panel().Construction();
    EXPECT_TRUE(ShowsPicture(Rendering()));
    // Tab leads over the three edits to Exit.
    ASSERT_TRUE(Press("Tab Tab Tab Tab"));
    ASSERT_TRUE(Press("KP_Enter"));
    ASSERT_TRUE(program().WaitForExit(kPatience));
    EXPECT_EQ(program().ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

enum class Answer { Return, Escape, OkButton, CloseBox };

struct ErrorBoxCase {
    Desktop desktop;
    Answer answer;
};

std::string ErrorBoxCaseName(const ::testing::TestParamInfo<ErrorBoxCase> &info)
{
    const char *answers[] = {"Return", "Escape", "OkButton", "CloseBox"};
    return std::string(info.param.desktop == Desktop::Bare ? "Bare" : "WindowManager") + "_" +
           answers[int(info.param.answer)];
}

class ErrorBoxOnDesktop : public RealWindowTest, public ::testing::WithParamInterface<ErrorBoxCase>
{
protected:
    Desktop Where() const override { return GetParam().desktop; }

    AssertionResult Answer(const TopLevelWindow &box)
    {
        switch (GetParam().answer) {
        case Answer::Return:
            return Press("Return");
        case Answer::Escape:
            return Press("Escape");
        case Answer::OkButton:
            // The box's only button stands in its lower right corner.
            return ClickOnScreen(box.geometry.bottomRight() - QPoint(50, 20));
        case Answer::CloseBox:
            x().RequestClose(box.id);
            return AssertionSuccess();
        }
        return AssertionFailure();
    }
};

int StackingIndex(const std::vector<TopLevelWindow> &windows, uint32_t id)
{
    for (size_t k = 0; k < windows.size(); ++k)
        if (windows[k].id == id)
            return int(k);
    return -1;
}

TEST_P(ErrorBoxOnDesktop, IsAModalDialogAboveThePanelThatEveryAnswerCloses)
{
    const std::optional<TopLevelWindow> box = FailARedraw();
    ASSERT_TRUE(box) << "no error box appeared";
    EXPECT_EQ(box->title, kErrorBoxTitle);
    EXPECT_TRUE(ReportsErrors({"Floating point division by zero."}));
    EXPECT_EQ(x().TransientFor(box->id), panel_.id);
    EXPECT_TRUE(x().AsksForNoMinimiseOrMaximise(box->id));
    // The panel, with the control just changed, stays in sight.
    EXPECT_FALSE(Now(*box).frame.intersects(Now(panel_).frame));
    ASSERT_TRUE(HasKeyboard(*box));
    // Painted, whatever lies below it: its middle is the dialog's grey.
    EXPECT_TRUE(WaitUntil([&] {
        const QImage middle = x().Grab(QRect(Now(*box).geometry.center(), QSize(1, 1)));
        return !middle.isNull() && Rgb(middle.pixel(0, 0)) != Rgb(qRgb(0, 0, 0));
    }));
    // A click on the panel, which the box blocks, leaves the box above it,
    // with the keyboard.
    ASSERT_TRUE(Click(QPoint(280, 200)));
    ASSERT_TRUE(HandlesEvents());
    const std::vector<TopLevelWindow> stack = x().ViewableWindows();
    EXPECT_GT(StackingIndex(stack, box->id), StackingIndex(stack, panel_.id));
    EXPECT_TRUE(HasKeyboard(*box));

    ASSERT_TRUE(Answer(*box));
    EXPECT_TRUE(WaitUntil([&] { return !x().IsViewable(box->id); })) << "the box stayed";
    // The program goes on: the panel has the keyboard again.
    EXPECT_TRUE(HasKeyboard(panel_));
    EXPECT_TRUE(HandlesEvents());
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorBoxOnDesktop,
                         ::testing::Values(ErrorBoxCase{Desktop::Bare, Answer::Return},
                                           ErrorBoxCase{Desktop::Bare, Answer::Escape},
                                           ErrorBoxCase{Desktop::Bare, Answer::OkButton},
                                           ErrorBoxCase{Desktop::Bare, Answer::CloseBox},
                                           ErrorBoxCase{Desktop::WindowManager, Answer::Return},
                                           ErrorBoxCase{Desktop::WindowManager, Answer::Escape},
                                           ErrorBoxCase{Desktop::WindowManager, Answer::OkButton},
                                           ErrorBoxCase{Desktop::WindowManager, Answer::CloseBox}),
                         ErrorBoxCaseName);

class UnderAWindowManager : public RealWindowTest
{
protected:
    Desktop Where() const override { return Desktop::WindowManager; }
};

TEST_F(UnderAWindowManager, AMinimisedErrorBoxComesBack)
{
    const std::optional<TopLevelWindow> box = FailARedraw();
    ASSERT_TRUE(box) << "no error box appeared";
    ASSERT_TRUE(HasKeyboard(*box));
    x().RequestMinimise(box->id);
    ASSERT_TRUE(HandlesEvents());
    // Back on the screen, and still the box that answers the keyboard.
    EXPECT_TRUE(WaitUntil([&] { return x().IsViewable(box->id); }));
    EXPECT_TRUE(x().IsViewable(panel_.id));
    ASSERT_TRUE(HasKeyboard(*box));
    EXPECT_TRUE(DismissWithReturn(*box));
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), DesktopName);

TEST_F(RealWindowTest, TheWheelAndThePageKeysLeaveSpinEditsAlone)
{
    // A wheel turned over a box that does not have the focus neither changes
    // it nor takes the focus: Return still presses Start, drawing m11 = 1.
    ASSERT_TRUE(TurnWheel(WeightBox(1, 1), 3));
    ASSERT_TRUE(TurnWheel(WeightBox(1, 1), -5));
    ASSERT_TRUE(HandlesEvents());
    EXPECT_TRUE(ShowsPicture(WhiteImage()));
    ASSERT_TRUE(Press("Return"));
    panel().Construction();
    ASSERT_TRUE(ShowsPicture(Rendering()));

    // Nor do the page keys in the box that has the focus: the Up key after
    // them steps from 100 to 110.
    ASSERT_TRUE(ClickToType(WeightBox(1, 1)));
    ASSERT_TRUE(Press("Prior Prior Next"));
    ASSERT_TRUE(TurnWheel(WeightBox(1, 1), 2));
    ASSERT_TRUE(HandlesEvents());
    EXPECT_TRUE(ShowsPicture(Rendering()));
    ASSERT_TRUE(Press("Up"));
    SetWeight(1, 1, 110);
    EXPECT_TRUE(ShowsPicture(Rendering()));
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, EditY2ShowsALongValueFromItsFirstCharacter)
{
    ASSERT_TRUE(ClickToType(kEditX2));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("123456"));
    ASSERT_TRUE(Press("Tab"));
    ASSERT_TRUE(HandlesEvents());
    panel().EditX2->setText("123456");
    panel().SetY2();
    ASSERT_EQ(panel().EditY2->text(), "124693.56");
    const QImage expected = panel().EditY2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage seen;
    EXPECT_TRUE(WaitUntil([&] {
        seen = x().Grab(kEditY2.translated(panel_.geometry.topLeft()));
        return Differences(seen, expected).isEmpty();
    })) << Differences(seen, expected).toStdString();
}

// The columns, from left to right, in which the area holds darker pixels than
// the panel's grey, grouped into runs of touching columns.
std::vector<std::pair<int, int>> InkRuns(const QImage &area)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < area.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < area.height() && !ink; ++y)
            ink = qGray(area.pixel(x, y)) < 160;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TEST_F(RealWindowTest, CaptionsStayInsideTheirPlacesAndNumbersOverTheirColumns)
{
    const QPoint origin = panel_.geometry.topLeft();
    // Each caption's ink ends within its stored width, before the control
    // beside it.
    const struct {
        QRect stored;
        int nextControl;
    } captions[] = {
        {{7, 7, 96, 20}, 167},   {{7, 33, 94, 20}, 104},   {{7, 59, 87, 20}, 104},
        {{167, 7, 39, 20}, 312}, {{167, 33, 20, 20}, 193}, {{167, 59, 21, 20}, 193},
    };
    for (const auto &c : captions) {
        const QRect strip(c.stored.left(), c.stored.top() + 2, c.nextControl - c.stored.left(),
                          c.stored.height() - 4);
        const std::vector<std::pair<int, int>> runs = InkRuns(x().Grab(strip.translated(origin)));
        ASSERT_FALSE(runs.empty()) << "no caption at " << c.stored.x() << ", " << c.stored.y();
        EXPECT_LT(runs.back().second, c.stored.width())
            << "the caption at " << c.stored.x() << ", " << c.stored.y() << " reaches "
            << c.stored.left() + runs.back().second;
    }
    // The four column numbers, one run of ink each, over their columns.
    const QRect numbers(40, 117, 192, 13);
    const std::vector<std::pair<int, int>> runs = InkRuns(x().Grab(numbers.translated(origin)));
    ASSERT_EQ(runs.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        const double centre = numbers.left() + (runs[j].first + runs[j].second) / 2.0;
        EXPECT_NEAR(centre, 40 + 48 * j + 20.5, 3) << "column " << j;
    }
}

// What the view should show once the given screen areas, which other windows
// covered, are uncovered: white there, the scene elsewhere. A ring of two
// pixels around each takes what the screen shows, for the windows' borders.
QImage SceneUncoveredIn(const QImage &scene, const std::vector<QRect> &areas, QPoint imageOrigin,
                        const QImage &seen)
{
    QImage expected = scene;
    for (const QRect &area : areas) {
        const QRect inner = area.translated(-imageOrigin);
        const QRect outer = inner.adjusted(-2, -2, 2, 2);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (inner.contains(x, y))
                    expected.setPixel(x, y, kWhite);
                else if (outer.contains(x, y))
                    expected.setPixel(x, y, seen.pixel(x, y));
    }
    return expected;
}

TEST_F(RealWindowTest, UncoveringTheViewShowsTheBitmapAsItIsNow)
{
    ASSERT_TRUE(Click(kStartButton));
    panel().Construction();
    const QImage scene = Rendering();
    ASSERT_TRUE(ShowsPicture(scene));
    const QPoint imageOrigin = view_.geometry.topLeft() + kImageOrigin;
    // A redraw that stops before drawing anything: the bitmap is white, and
    // the screen still shows the scene but where the error box stood.
    const std::optional<TopLevelWindow> box = FailARedraw();
    ASSERT_TRUE(box) << "no error box appeared";
    const QRect boxArea = Now(*box).frame;
    ASSERT_TRUE(DismissWithReturn(*box));
    ASSERT_TRUE(HandlesEvents());
    ASSERT_TRUE(ShowsPicture(SceneUncoveredIn(scene, {boxArea}, imageOrigin, ViewImage())));

    // Another program's window over another part of the view, then gone.
    const QRect covered(view_.geometry.topLeft() + QPoint(100, 380), QSize(200, 100));
    {
        ChildProcess xlogo("xlogo",
                           {"-geometry", QString("%1x%2+%3+%4")
                                             .arg(covered.width())
                                             .arg(covered.height())
                                             .arg(covered.x())
                                             .arg(covered.y())},
                           screen_->Environment(), QString());
        ASSERT_TRUE(xlogo.Started());
        ASSERT_TRUE(WaitUntil([&] {
            for (const TopLevelWindow &window : x().ViewableWindows())
                if (window.title == "xlogo")
                    return true;
            return false;
        })) << "xlogo did not appear";
    }
    ASSERT_TRUE(HandlesEvents());
    EXPECT_TRUE(
        ShowsPicture(SceneUncoveredIn(scene, {boxArea, covered}, imageOrigin, ViewImage())));
}

} // namespace
