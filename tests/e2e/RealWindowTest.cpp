// The real program in a private X server, driven with the mouse and the
// keyboard and read back from the screen. The pictures it shows are compared
// pixel for pixel with the same redraws done here, in the test process, on a
// panel of its own, which also tells where the program's controls are.

#include "e2e/support/Polling.h"
#include "e2e/support/ScreenFixture.h"
#include "e2e/support/ScreenPixels.h"

#include <functional>
#include <ostream>

namespace
{

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// A point of the panel's client area with no control: right of the weight
// grid, below the buttons.
const QPoint kBlankPanelPoint(280, 200);

QImage Look(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class RealWindowTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(StartScreen({1024, 768}, Where()));
        ASSERT_NO_FATAL_FAILURE(StartProgram(QUILLMERE_PROGRAM, ProgramEnvironment()));
        panel_ = screen_->Panel();
        view_ = screen_->View();
        visibleImage_ = VisibleImage();
    }

    virtual Desktop Where() const { return Desktop::Bare; }
    virtual QProcessEnvironment ProgramEnvironment() const { return screen_->Environment(); }

    XClient &x() const { return screen_->X(); }
    ChildProcess &program() const { return screen_->Program(); }
    SpinEdit &WeightBox(int i, int j) { return *panel().WeightSpinEdit(i, j); }

    // The window as it stands now: a window manager may move or resize it
    // after it first appears.
    TopLevelWindow Now(const TopLevelWindow &window) const
    {
        for (const TopLevelWindow &current : x().ViewableWindows())
            if (current.id == window.id)
                return current;
        return {};
    }

    // The same once a window manager, where there is one, has framed it:
    // until then its frame is its client area.
    TopLevelWindow Framed(const TopLevelWindow &window) const
    {
        TopLevelWindow now;
        WaitUntil([&] {
            now = Now(window);
            return Where() == Desktop::Bare || now.frame != now.geometry;
        });
        return now;
    }

    QImage WhiteImage()
    {
        QImage white(VisibleImage().size(), QImage::Format_RGB32);
        white.fill(kWhite);
        return white;
    }

    // The view's image area as the screen shows it.
    QImage ViewImage() const { return x().Grab(VisibleImageOnScreen()); }

    QRect VisibleImageOnScreen() const
    {
        return visibleImage_.translated(view_.geometry.topLeft());
    }

    // Waits until the view shows the picture expected, which may depend on
    // what the view shows.
    AssertionResult ShowsPicture(const std::function<QImage(const QImage &seen)> &expectedFor) const
    {
        QImage seen, expected;
        if (WaitUntil([&] { return (expected = expectedFor(seen = ViewImage())) == seen; }))
            return AssertionSuccess();
        return AssertionFailure() << "the view's picture: "
                                  << Differences(seen, expected).toStdString();
    }

    AssertionResult ShowsPicture(const QImage &expected) const
    {
        return ShowsPicture([&](const QImage &) { return expected; });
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

    AssertionResult ClickOnPanel(QPoint panelPoint)
    {
        return ClickOnScreen(panel_.geometry.topLeft() + panelPoint);
    }

    AssertionResult Click(const QWidget &control) { return ClickOnPanel(PlaceOf(control)); }

    // A click into a control that takes keys, then the wait until the panel
    // has the keyboard: only then do typed keys reach that control.
    AssertionResult ClickToType(const QWidget &control)
    {
        if (const AssertionResult clicked = Click(control); !clicked)
            return clicked;
        return HasKeyboard(panel_);
    }

    // Clicks into a control that takes keys and types text over all it holds.
    AssertionResult TypeOver(const QWidget &control, const QString &text)
    {
        if (AssertionResult clicked = ClickToType(control); !clicked)
            return clicked;
        if (AssertionResult selected = Press("ctrl+a"); !selected)
            return selected;
        return Type(text);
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

    AssertionResult TurnWheel(const QWidget &control, int notches)
    {
        return Done(screen_->Input().Wheel(panel_.geometry.topLeft() + PlaceOf(control), notches));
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

    // Waits for the error box: the window that bears the program's name and
    // is kept above the panel. Any other window, a window manager's own among
    // them, may come and go meanwhile.
    AssertionResult FindErrorBox(TopLevelWindow &box) const
    {
        const auto found = [&] {
            for (const TopLevelWindow &window : x().ViewableWindows())
                if (window.title == kErrorBoxTitle && x().TransientFor(window.id) == panel_.id) {
                    box = window;
                    return true;
                }
            return false;
        };
        if (WaitUntil(found))
            return AssertionSuccess();
        AssertionResult failure = AssertionFailure();
        failure << "no window titled \"" << kErrorBoxTitle.toStdString() << "\" above the panel "
                << panel_.id << " appeared; the windows:";
        for (const TopLevelWindow &window : x().ViewableWindows())
            failure << " \"" << window.title.toStdString() << "\" above "
                    << x().TransientFor(window.id) << ";";
        return failure;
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

    // True once the program has read every event sent to it before; its
    // widgets may not have had them yet (see XClient::Ping).
    bool HandlesEvents() { return x().Ping(view_.id, kPatience); }

    // The program's control on the screen, pixel for pixel as the in-process
    // panel's shows itself now.
    AssertionResult LooksAsInProcess(QWidget &control)
    {
        const QImage expected = Look(control);
        const QRect area = control.geometry().translated(panel_.geometry.topLeft());
        QImage seen;
        if (WaitUntil([&] { return (seen = x().Grab(area)) == expected; }))
            return AssertionSuccess();
        return AssertionFailure() << Differences(seen, expected).toStdString();
    }

    // Follows the input sent before with the pointer's moves off the Exit
    // button and onto it, and waits until the screen shows the button as the
    // in-process one looks without and with the pointer over it: by then the
    // panel's widgets have had that input and redrawn what it changed, so
    // that a check that it changed nothing can follow.
    AssertionResult PanelHasHandledInput()
    {
        QPushButton &exit = *panel().ExitButton;
        const QImage plain = Look(exit);
        exit.setAttribute(Qt::WA_UnderMouse, true);
        const QImage lit = Look(exit);
        exit.setAttribute(Qt::WA_UnderMouse, false);
        if (lit == plain)
            return AssertionFailure() << "the Exit button does not light up under the pointer";
        const QRect area = exit.geometry().translated(panel_.geometry.topLeft());
        if (AssertionResult off =
                LooksWithPointerAt(panel_.geometry.topLeft() + kBlankPanelPoint, area, plain);
            !off)
            return off;
        return LooksWithPointerAt(area.center(), area, lit);
    }

    // Moves the pointer to place and waits until the screen shows look in area.
    AssertionResult LooksWithPointerAt(QPoint place, const QRect &area, const QImage &look)
    {
        if (!screen_->Input().MovePointer(place))
            return Done(false);
        QImage seen;
        if (WaitUntil([&] { return (seen = x().Grab(area)) == look; }))
            return AssertionSuccess();
        return AssertionFailure() << "with the pointer at " << place.x() << ", " << place.y()
                                  << ": " << Differences(seen, look).toStdString();
    }

    // Where the error box's only button stands: in its lower right corner.
    static QPoint OkButton(const TopLevelWindow &box)
    {
        return box.geometry.bottomRight() - QPoint(50, 20);
    }

    // The same as PanelHasHandledInput for input the error box blocks: the
    // pointer's move onto the box's button, which lights up under it.
    AssertionResult BoxHasHandledInput(const TopLevelWindow &box)
    {
        const QRect area(OkButton(box) - QPoint(4, 4), QSize(9, 9));
        const QImage plain = x().Grab(area);
        if (!screen_->Input().MovePointer(OkButton(box)))
            return Done(false);
        if (WaitUntil([&] { return x().Grab(area) != plain; }))
            return AssertionSuccess();
        return AssertionFailure() << "the error box's button did not light up under the pointer";
    }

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
            ASSERT_TRUE(ShowsPicture(ShownRendering()))
                << "m" << i << j << " typed as " << text.toStdString();
        }
    }

    // Makes the left and the right edge equal and presses Start: the redraw
    // clears the image and stops at once, with an error box.
    AssertionResult FailARedraw(TopLevelWindow &box)
    {
        if (AssertionResult typed = TypeOver(*panel().EditX1, "300"); !typed)
            return typed;
        if (AssertionResult started = Click(*panel().StartButton); !started)
            return started;
        return FindErrorBox(box);
    }

    TopLevelWindow panel_, view_;

private:
    QRect visibleImage_;
};

TEST_F(RealWindowTest, StartsWithBothWindowsInPlaceAndAWhiteView)
{
    EXPECT_EQ(panel_.geometry, kPanelPlace);
    EXPECT_EQ(view_.geometry, kViewPlace);
    EXPECT_TRUE(ShowsPicture(WhiteImage()));
    EXPECT_TRUE(HandlesEvents());
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, WindowTitlesAreTheCaptionsAlone)
{
    EXPECT_EQ(panel_.title, panel().windowTitle());
    EXPECT_EQ(view_.title, view().windowTitle());
}

TEST_F(RealWindowTest, StartShowsTheSceneOfTheStoredValues)
{
    ASSERT_TRUE(Click(*panel().StartButton));
    panel().Redraw();
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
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
    ASSERT_TRUE(Click(*panel().EditX1));
    SetWeight(1, 1, 500);
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, ZeroWeightAtTheFirstCornerLeavesTheNetAndAnErrorBox)
{
    ASSERT_TRUE(Click(*panel().StartButton));
    panel().Redraw();
    ASSERT_TRUE(ShowsPicture(ShownRendering()));

    ASSERT_TRUE(TypeOver(WeightBox(0, 0), "0"));
    EXPECT_TRUE(ReportsErrors({"Invalid floating point operation."}));
    TopLevelWindow box;
    ASSERT_TRUE(FindErrorBox(box));
    ASSERT_TRUE(DismissWithReturn(box));

    SetWeight(0, 0, 0);
    EXPECT_EQ(errors, std::vector<QString>{"Invalid floating point operation."});
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    const QImage seen = ViewImage();
    EXPECT_GT(CountColour(seen, kRed), 0);
    EXPECT_GT(CountColour(seen, kGreen), 0);
    EXPECT_EQ(CountColour(seen, kBlue), 0);

    // The program goes on: typing the weight back redraws the whole scene.
    ASSERT_TRUE(TypeOver(WeightBox(0, 0), "100"));
    SetWeight(0, 0, 100);
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    EXPECT_EQ(ErrorOutput(), QStringList{"Invalid floating point operation."});
}

TEST_F(RealWindowTest, EqualLeftAndRightEdgesReportADivisionByZeroAndDrawNothing)
{
    ASSERT_TRUE(TypeOver(*panel().EditX1, "300"));
    ASSERT_TRUE(Click(*panel().StartButton));
    EXPECT_TRUE(ReportsErrors({"Floating point division by zero."}));
    TopLevelWindow box;
    ASSERT_TRUE(FindErrorBox(box));
    ASSERT_TRUE(DismissWithReturn(box));

    // The redraw stopped before drawing anything into the cleared image, and
    // the view, white before, shows nothing new.
    panel().EditX1->setText("300");
    panel().Redraw();
    EXPECT_EQ(errors, std::vector<QString>{"Floating point division by zero."});
    EXPECT_EQ(Differences(ShownRendering(), WhiteImage()), "");
    ASSERT_TRUE(HandlesEvents());
    ASSERT_TRUE(PanelHasHandledInput());
    EXPECT_TRUE(ShowsPicture(WhiteImage()));

    // With the edges apart again the next Start draws the scene.
    ASSERT_TRUE(TypeOver(*panel().EditX1, "-300"));
    ASSERT_TRUE(Click(*panel().StartButton));
    panel().EditX1->setText("-300");
    panel().Redraw();
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    EXPECT_EQ(ErrorOutput(), QStringList{"Floating point division by zero."});
}

TEST_F(RealWindowTest, ClosingThePanelLeavesTheViewWithItsPicture)
{
    ASSERT_TRUE(Click(*panel().StartButton));
    panel().Redraw();
    const QImage picture = ShownRendering();
    ASSERT_TRUE(ShowsPicture(picture));

    // The panel leaves the screen as its widget handles the request, where
    // the program would also decide to end; the ping's answer comes after.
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

// The two ways a user ends the program: closing the view, the main window,
// and pressing Exit.
enum class Ending { CloseTheView, PressExit };

void PrintTo(Ending ending, std::ostream *out)
{
    *out << (ending == Ending::CloseTheView ? "CloseTheView" : "PressExit");
}

class EndingTheProgram : public RealWindowTest, public ::testing::WithParamInterface<Ending>
{
};

TEST_P(EndingTheProgram, EndsItWithSuccessAndNoWord)
{
    if (GetParam() == Ending::CloseTheView)
        x().RequestClose(view_.id);
    else
        ASSERT_TRUE(Click(*panel().ExitButton));
    ASSERT_TRUE(program().WaitForExit(kPatience));
    EXPECT_EQ(program().ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingTheProgram,
                         ::testing::Values(Ending::CloseTheView, Ending::PressExit), PrintedName);

// The same program on a bare X server and under a window manager.
class OnDesktop : public RealWindowTest, public ::testing::WithParamInterface<Desktop>
{
protected:
    Desktop Where() const override { return GetParam(); }
};

TEST_P(OnDesktop, WindowsStandAtTheirPlacesWithTheirSizes)
{
    // The panel's stored place and size are those of its outer frame, the
    // view's place that of its frame and its size that of its client area.
    // A window manager frames and places them after they first appear.
    TopLevelWindow panel, view;
    WaitUntil([&] {
        panel = Now(panel_);
        view = Now(view_);
        return panel.frame == kPanelPlace && view.frame.topLeft() == kViewPlace.topLeft() &&
               view.geometry.size() == kViewPlace.size();
    });
    EXPECT_EQ(panel.frame, kPanelPlace);
    EXPECT_EQ(view.frame.topLeft(), kViewPlace.topLeft());
    EXPECT_EQ(view.geometry.size(), kViewPlace.size());
    // The weight grid, the lowest control, still fits into the panel.
    const QRect lowest = WeightBox(3, 0).geometry();
    EXPECT_GE(panel.geometry.height(), lowest.y() + lowest.height());
    if (GetParam() == Desktop::Bare) {
        EXPECT_EQ(panel.geometry, kPanelPlace);
    }
}

TEST_P(OnDesktop, EnterPressesTheFocusedButton)
{
    // The panel, shown last, has the keyboard, and its focus starts on Start.
    ASSERT_TRUE(HasKeyboard(panel_));
    ASSERT_TRUE(Press("Return"));
    panel().Redraw();
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    // Tab leads over the three edits to Exit.
    ASSERT_TRUE(Press("Tab Tab Tab Tab"));
    ASSERT_TRUE(Press("KP_Enter"));
    ASSERT_TRUE(program().WaitForExit(kPatience));
    EXPECT_EQ(program().ExitCode(), 0);
    EXPECT_EQ(ErrorOutput(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), PrintedName);

enum class Answer { Return, Escape, OkButton, CloseBox };

void PrintTo(Answer answer, std::ostream *out)
{
    const char *answers[] = {"Return", "Escape", "OkButton", "CloseBox"};
    *out << answers[int(answer)];
}

using ErrorBoxCase = std::tuple<Desktop, Answer>;

class ErrorBoxOnDesktop : public RealWindowTest, public ::testing::WithParamInterface<ErrorBoxCase>
{
protected:
    Desktop Where() const override { return std::get<0>(GetParam()); }

    AssertionResult Answer(const TopLevelWindow &box)
    {
        switch (std::get<1>(GetParam())) {
        case Answer::Return:
            return Press("Return");
        case Answer::Escape:
            return Press("Escape");
        case Answer::OkButton:
            return ClickOnScreen(OkButton(box));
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
    // Found by its title, the program's name, and as the window kept above
    // the panel.
    TopLevelWindow box;
    ASSERT_TRUE(FailARedraw(box));
    EXPECT_TRUE(ReportsErrors({"Floating point division by zero."}));
    EXPECT_TRUE(x().AsksForNoMinimiseOrMaximise(box.id));
    // The panel, with the control just changed, stays in sight.
    box = Framed(box);
    EXPECT_FALSE(box.frame.intersects(Framed(panel_).frame));
    ASSERT_TRUE(HasKeyboard(box));
    // Painted, whatever lies below it: its middle is the dialog's grey.
    EXPECT_TRUE(WaitUntil([&] { return screen_->Painted(box.geometry.center()); }));
    // A click on the panel, which the box blocks, leaves the box above it,
    // with the keyboard, once the program and the window manager have acted
    // on it.
    ASSERT_TRUE(ClickOnPanel(kBlankPanelPoint));
    ASSERT_TRUE(HandlesEvents());
    ASSERT_TRUE(BoxHasHandledInput(box));
    if (std::get<0>(GetParam()) == Desktop::WindowManager) {
        ASSERT_TRUE(x().SyncWithWindowManager(kPatience));
    }
    const std::vector<TopLevelWindow> stack = x().ViewableWindows();
    EXPECT_GT(StackingIndex(stack, box.id), StackingIndex(stack, panel_.id));
    EXPECT_TRUE(HasKeyboard(box));

    ASSERT_TRUE(Answer(box));
    EXPECT_TRUE(WaitUntil([&] { return !x().IsViewable(box.id); })) << "the box stayed";
    // The program goes on: the panel has the keyboard again.
    EXPECT_TRUE(HasKeyboard(panel_));
    EXPECT_TRUE(HandlesEvents());
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorBoxOnDesktop,
                         ::testing::Combine(::testing::Values(Desktop::Bare,
                                                              Desktop::WindowManager),
                                            ::testing::Values(Answer::Return, Answer::Escape,
                                                              Answer::OkButton, Answer::CloseBox)),
                         PrintedName);

class UnderAWindowManager : public RealWindowTest
{
protected:
    Desktop Where() const override { return Desktop::WindowManager; }
};

TEST_F(UnderAWindowManager, AMinimisedErrorBoxComesBack)
{
    TopLevelWindow box;
    ASSERT_TRUE(FailARedraw(box));
    ASSERT_TRUE(HasKeyboard(box));
    x().WatchUnmapping(box.id);
    x().RequestMinimise(box.id);
    // Minimised for however short a time, then back on the screen, and
    // still the box that answers the keyboard.
    ASSERT_TRUE(WaitUntil([&] { return x().WasUnmapped(box.id); }))
        << "the window manager did not minimise the box";
    ASSERT_TRUE(HandlesEvents());
    EXPECT_TRUE(WaitUntil([&] { return x().IsViewable(box.id); }));
    EXPECT_TRUE(x().IsViewable(panel_.id));
    ASSERT_TRUE(HasKeyboard(box));
    EXPECT_TRUE(DismissWithReturn(box));
}

TEST_F(RealWindowTest, TheWheelAndThePageKeysLeaveSpinEditsAlone)
{
    // A wheel turned over a box that does not have the focus neither changes
    // it nor takes the focus: Return still presses Start, drawing m11 = 1.
    ASSERT_TRUE(TurnWheel(WeightBox(1, 1), 3));
    ASSERT_TRUE(TurnWheel(WeightBox(1, 1), -5));
    ASSERT_TRUE(HandlesEvents());
    ASSERT_TRUE(PanelHasHandledInput());
    EXPECT_TRUE(ShowsPicture(WhiteImage()));
    ASSERT_TRUE(Press("Return"));
    panel().Redraw();
    ASSERT_TRUE(ShowsPicture(ShownRendering()));

    // Nor do the page keys in the box that has the focus: the Up key after
    // them steps from 100 to 110.
    ASSERT_TRUE(ClickToType(WeightBox(1, 1)));
    ASSERT_TRUE(Press("Prior Prior Next"));
    ASSERT_TRUE(TurnWheel(WeightBox(1, 1), 2));
    ASSERT_TRUE(HandlesEvents());
    ASSERT_TRUE(PanelHasHandledInput());
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    ASSERT_TRUE(Press("Up"));
    SetWeight(1, 1, 110);
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_F(RealWindowTest, EditY2ShowsALongValueFromItsFirstCharacter)
{
    ASSERT_TRUE(TypeOver(*panel().EditX2, "123456"));
    ASSERT_TRUE(Press("Tab"));
    ASSERT_TRUE(HandlesEvents());
    panel().EditX2->setText("123456");
    panel().ShowTopEdge();
    ASSERT_EQ(panel().EditY2->text(), "124693.56");
    EXPECT_TRUE(LooksAsInProcess(*panel().EditY2));
}

// A user whose locale writes decimals with a comma: Qt sets the C library's
// numeric locale from it as the program starts.
class UnderAGermanLocale : public RealWindowTest
{
protected:
    QProcessEnvironment ProgramEnvironment() const override
    {
        QProcessEnvironment environment = screen_->Environment();
        environment.insert("LC_ALL", "de_DE.UTF-8");
        return environment;
    }
};

TEST_F(UnderAGermanLocale, EditY2ShowsTheExponentFormWithAFullStop)
{
    ASSERT_TRUE(ClickToType(*panel().EditX1));
    for (const char *edge : {"-1e300", "1e300", "-1e300"}) {
        ASSERT_TRUE(Press("ctrl+a"));
        ASSERT_TRUE(Type(edge));
        ASSERT_TRUE(Press("Tab"));
    }
    ASSERT_TRUE(HandlesEvents());
    panel().EditX1->setText("-1e300");
    panel().EditX2->setText("1e300");
    panel().EditY1->setText("-1e300");
    panel().ShowTopEdge();
    ASSERT_EQ(panel().EditY2->text(), "1.02000000000000E+300");
    EXPECT_TRUE(LooksAsInProcess(*panel().EditY2));
}

TEST_F(UnderAGermanLocale, StartShowsTheSceneOfTheStoredValues)
{
    ASSERT_TRUE(Click(*panel().StartButton));
    panel().Redraw();
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    EXPECT_EQ(ErrorOutput(), QStringList());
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
    ControlPanel &p = panel();
    // Each caption's ink ends within its stored size, before the control
    // beside it (the panel's edge for the last of a row).
    const struct {
        const QWidget *caption;
        QSize stored;
        const QWidget *next;
    } captions[] = {
        {p.ViewingAnglesCaption, {96, 20}, p.ScaleCaption},
        {p.HorizontalAngleCaption, {94, 20}, p.HorizontalAngleEdit},
        {p.VerticalAngleCaption, {87, 20}, p.VerticalAngleEdit},
        {p.ScaleCaption, {39, 20}, nullptr},
        {p.XCaption, {20, 20}, p.EditX1},
        {p.YCaption, {21, 20}, p.EditY1},
    };
    for (const auto &c : captions) {
        const QRect stored(c.caption->pos(), c.stored);
        const int end = c.next ? c.next->x() : p.width();
        const QRect strip(stored.left(), stored.top() + 2, end - stored.left(),
                          stored.height() - 4);
        const std::vector<std::pair<int, int>> runs = InkRuns(x().Grab(strip.translated(origin)));
        ASSERT_FALSE(runs.empty()) << "no caption at " << stored.x() << ", " << stored.y();
        EXPECT_LT(runs.back().second, stored.width())
            << "the caption at " << stored.x() << ", " << stored.y() << " reaches "
            << stored.left() + runs.back().second;
    }
    // The four column numbers, one run of ink each, over their columns of
    // weight boxes.
    const QRect numbersCaption =
        p.ColumnNumbers->geometry().adjusted(0, StaticText::kBorder, 0, -StaticText::kBorder);
    const QRect numbers(QPoint(WeightBox(0, 0).x(), numbersCaption.top()),
                        QPoint(WeightBox(0, 3).geometry().right(), numbersCaption.bottom()));
    const std::vector<std::pair<int, int>> runs = InkRuns(x().Grab(numbers.translated(origin)));
    ASSERT_EQ(runs.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        const QRect column = WeightBox(0, j).geometry();
        const double centre = numbers.left() + (runs[j].first + runs[j].second) / 2.0;
        EXPECT_NEAR(centre, column.x() + column.width() / 2.0, 3) << "column " << j;
    }
}

// What the view should show once the given screen areas, which other windows
// covered, are uncovered: white there, the scene elsewhere. A ring of two
// pixels around each takes what the screen shows, for the windows' borders.
QImage SceneUncoveredIn(const QImage &scene, const std::vector<QRect> &areas, QPoint imageOrigin,
                        const QImage &seen)
{
    if (seen.size() != scene.size())
        return scene;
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
    ASSERT_TRUE(Click(*panel().StartButton));
    panel().Redraw();
    const QImage scene = ShownRendering();
    ASSERT_TRUE(ShowsPicture(scene));
    const QPoint imageOrigin = VisibleImageOnScreen().topLeft();
    // A redraw that stops before drawing anything: the bitmap is white, and
    // the screen still shows the scene but where the error box stood.
    TopLevelWindow box;
    ASSERT_TRUE(FailARedraw(box));
    const QRect boxArea = Framed(box).frame;
    ASSERT_TRUE(DismissWithReturn(box));
    ASSERT_TRUE(HandlesEvents());
    ASSERT_TRUE(ShowsPicture(
        [&](const QImage &seen) { return SceneUncoveredIn(scene, {boxArea}, imageOrigin, seen); }));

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
    EXPECT_TRUE(ShowsPicture([&](const QImage &seen) {
        return SceneUncoveredIn(scene, {boxArea, covered}, imageOrigin, seen);
    }));
}

} // namespace
