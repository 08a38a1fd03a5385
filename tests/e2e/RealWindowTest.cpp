// The real program in a private X server, driven with the mouse and the
// keyboard and read back from the screen. The pictures it shows are compared
// pixel for pixel with the same redraws drawn the plain way here, in the test
// process, from the entries of a panel of its own, which also tells where the
// program's controls are.

#include "e2e/support/RealWindowFixture.h"
#include "support/FaultTexts.h"

#include <functional>
#include <ostream>

namespace
{

class RealWindowTest : public RealWindowFixture
{
};

TEST_F(RealWindowTest, StartsWithBothWindowsInPlaceAndAWhiteView)
{
    EXPECT_EQ(panel_.geometry, kPanelOnBareServer);
    EXPECT_EQ(view_.geometry, kViewOnBareServer);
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
    EXPECT_TRUE(ReportsErrors({kInvalidOperationText}));
    TopLevelWindow box;
    ASSERT_TRUE(FindErrorBox(box));
    ASSERT_TRUE(DismissWithReturn(box));

    SetWeight(0, 0, 0);
    EXPECT_EQ(errors, std::vector<QString>{kInvalidOperationText});
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    const QImage seen = ViewImage();
    EXPECT_GT(CountColour(seen, kRed), 0);
    EXPECT_GT(CountColour(seen, kGreen), 0);
    EXPECT_EQ(CountColour(seen, kBlue), 0);

    // The program goes on: typing the weight back redraws the whole scene.
    ASSERT_TRUE(TypeOver(WeightBox(0, 0), "100"));
    SetWeight(0, 0, 100);
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    EXPECT_EQ(ErrorOutput(), QStringList{kInvalidOperationText});
}

TEST_F(RealWindowTest, EqualLeftAndRightEdgesReportADivisionByZeroAndDrawNothing)
{
    ASSERT_TRUE(TypeOver(*panel().EditX1, "300"));
    ASSERT_TRUE(Click(*panel().StartButton));
    EXPECT_TRUE(ReportsErrors({kDivisionByZeroText}));
    TopLevelWindow box;
    ASSERT_TRUE(FindErrorBox(box));
    ASSERT_TRUE(DismissWithReturn(box));

    // The redraw stopped before drawing anything into the cleared image, and
    // the view, white before, shows nothing new.
    panel().EditX1->setText("300");
    panel().Redraw();
    EXPECT_EQ(errors, std::vector<QString>{kDivisionByZeroText});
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
    EXPECT_EQ(ErrorOutput(), QStringList{kDivisionByZeroText});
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
#ifdef QUILLMERE_UNDER_WINE
    // Under Wine the frames at the places are Windows' own, which nothing
    // draws: the client areas stand where Windows puts them, below them, and
    // a window manager frames those in its own way.
    WaitUntil([&] {
        panel = Now(panel_);
        view = Now(view_);
        return panel.geometry == kPanelOnBareServer && view.geometry == kViewOnBareServer;
    });
    EXPECT_EQ(panel.geometry, kPanelOnBareServer);
    EXPECT_EQ(view.geometry, kViewOnBareServer);
#else
    WaitUntil([&] {
        panel = Now(panel_);
        view = Now(view_);
        return panel.frame == kPanelPlace && view.frame.topLeft() == kViewPlace.topLeft() &&
               view.geometry.size() == kViewPlace.size();
    });
    EXPECT_EQ(panel.frame, kPanelPlace);
    EXPECT_EQ(view.frame.topLeft(), kViewPlace.topLeft());
    EXPECT_EQ(view.geometry.size(), kViewPlace.size());
#endif
    // The weight grid, the lowest control, still fits into the panel.
    const QRect lowest = WeightBox(3, 0).geometry();
    EXPECT_GE(panel.geometry.height(), lowest.y() + lowest.height());
    if (GetParam() == Desktop::Bare) {
        EXPECT_EQ(panel.geometry, kPanelOnBareServer);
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
    EXPECT_TRUE(ReportsErrors({kDivisionByZeroText}));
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
