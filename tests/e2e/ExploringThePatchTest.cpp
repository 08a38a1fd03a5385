// Exploring the patch in the real program's view window, as a user does it:
// dragging across the picture turns it, the middle button or Shift with the
// left one pans it, the wheel zooms about the cursor, keys step the angles,
// zoom about the centre and restore the view. After each gesture the
// program's panel must look as the in-process panel after the same gesture,
// and the view must show what --render draws from those values.

#include "e2e/support/RealWindowFixture.h"

#include "support/NamedCases.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace
{

using Gesture = std::function<void(ControlPanel &)>;

class ExploringThePatch : public RealWindowFixture, public ::testing::WithParamInterface<Desktop>
{
protected:
    Desktop Where() const override { return GetParam(); }

    // A point of the image on the screen.
    QPoint OnScreen(QPoint imagePoint) const
    {
        return VisibleImageOnScreen().topLeft() + imagePoint;
    }

    // The path of so many moves by step from an image point, on the screen.
    QList<QPoint> Path(QPoint from, QPoint step, int moves) const
    {
        QList<QPoint> path;
        for (int k = 1; k <= moves; ++k)
            path << OnScreen(from + k * step);
        return path;
    }

    AssertionResult Drag(QPoint from, QPoint step, int moves, int button = 1,
                         const QString &heldKey = {})
    {
        return Done(
            screen_->Input().Drag(OnScreen(from), Path(from, step, moves), button, heldKey));
    }

    AssertionResult Wheel(QPoint imagePoint, int notches)
    {
        return Done(screen_->Input().Wheel(OnScreen(imagePoint), notches));
    }

    // The program's angle and window boxes hold what the in-process panel's
    // hold after the same gesture, and the view shows what --render draws
    // from those values.
    AssertionResult Agrees()
    {
        for (QWidget *control :
             {static_cast<QWidget *>(panel().HorizontalAngleEdit),
              static_cast<QWidget *>(panel().VerticalAngleEdit),
              static_cast<QWidget *>(panel().EditX1), static_cast<QWidget *>(panel().EditX2),
              static_cast<QWidget *>(panel().EditY1), static_cast<QWidget *>(panel().EditY2)})
            if (AssertionResult same = LooksAsInProcess(*control); !same)
                return same << " (" << control->accessibleName().toStdString() << ")";
        const QImage rendered = Rendered();
        if (rendered.isNull())
            return AssertionFailure() << "--render drew nothing";
        return ShowsPicture(rendered.copy(QRect(QPoint(0, 0), VisibleImageOnScreen().size()))
                                .convertToFormat(QImage::Format_RGB32));
    }

    // What --render draws from the in-process panel's values.
    QImage Rendered()
    {
        const QString file = scratch_.filePath("rendered.png");
        QFile::remove(file);
        const ParameterEntries entries = panel().Entries();
        const QStringList options = {"--render", file,
                                     "--alpha",  QString::number(entries.Alpha),
                                     "--beta",   QString::number(entries.Beta),
                                     "--x1",     QString::fromStdString(entries.X1),
                                     "--x2",     QString::fromStdString(entries.X2),
                                     "--y1",     QString::fromStdString(entries.Y1)};
        const Command render = BuiltProgram(QUILLMERE_PROGRAM, options);
        QProcess program;
        program.start(render.program, render.arguments);
        if (!program.waitForFinished(int(kPatience.count())) || program.exitCode() != 0)
            return {};
        return QImage(file);
    }

    // A click without movement: the view takes the keyboard, nothing changes.
    AssertionResult GiveTheViewTheKeyboard()
    {
        if (AssertionResult clicked = ClickOnScreen(OnScreen({400, 450})); !clicked)
            return clicked;
        return HasKeyboard(view_);
    }

    QTemporaryDir scratch_;
};

struct DragCase {
    std::string name;
    QPoint from, step;
    int moves;
    ViewAngles angles; // what the panel's boxes hold after it
};

using named_cases::PrintTo;

// From the stored angles 20 and 30, two pixels a degree, clamped to 1 … 89.
const DragCase dragCases[] = {
    {"ShortTurn", {250, 250}, {-1, 1}, 20, {30, 40}},
    {"ClampedAtTheTop", {250, 100}, {0, 2}, 60, {20, 89}},
    {"TwoHundredRapidMoves", {100, 400}, {1, -1}, 200, {1, 1}},
};

TEST_P(ExploringThePatch, ADragTurnsThePatchAndFollowsTheMouse)
{
    for (const DragCase &c : dragCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Drag(c.from, c.step, c.moves));
        const QPoint moved = c.moves * c.step;
        panel().TurnByDrag(moved.x(), moved.y());
        EXPECT_EQ(panel().HorizontalAngleEdit->Value(), c.angles.Alpha);
        EXPECT_EQ(panel().VerticalAngleEdit->Value(), c.angles.Beta);
        ASSERT_TRUE(Agrees());
        panel().RestoreView();
        ASSERT_TRUE(GiveTheViewTheKeyboard());
        ASSERT_TRUE(Press("Home"));
        ASSERT_TRUE(Agrees());
    }
}

TEST_P(ExploringThePatch, TheWheelZoomsAboutThePointUnderTheCursor)
{
    // Notches one by one or together end on the same window.
    ASSERT_TRUE(Wheel({120, 400}, 2));
    panel().ZoomAbout(2, {120, 400});
    ASSERT_TRUE(Agrees());
    ASSERT_TRUE(Wheel({400, 100}, -3));
    panel().ZoomAbout(-3, {400, 100});
    ASSERT_TRUE(Agrees());
    // The image's last row is under the frame's edge: the last one shown.
    ASSERT_TRUE(Wheel({0, 503}, 1));
    panel().ZoomAbout(1, {0, 503});
    ASSERT_TRUE(Agrees());
}

TEST_P(ExploringThePatch, TheMiddleButtonAndShiftWithTheLeftPan)
{
    // One unit a pixel: the window moves by whole units however the moves
    // were merged.
    for (auto [edit, text] : {std::pair{panel().EditX1, "0"}, std::pair{panel().EditX2, "500"},
                              std::pair{panel().EditY1, "0"}}) {
        ASSERT_TRUE(TypeOver(*edit, text));
        edit->setText(text);
    }
    ASSERT_TRUE(Drag({200, 200}, {3, 1}, 30, 2));
    panel().Pan(90, 30);
    ASSERT_TRUE(Agrees());
    ASSERT_TRUE(Drag({300, 300}, {-1, -2}, 25, 1, "shift"));
    panel().Pan(-25, -50);
    ASSERT_TRUE(Agrees());
}

TEST_P(ExploringThePatch, AClickGivesTheViewTheKeysWhichStepZoomAndRestore)
{
    ASSERT_TRUE(GiveTheViewTheKeyboard());
    // The click changed nothing: nothing is drawn yet.
    ASSERT_TRUE(ShowsPicture(WhiteImage()));
    const struct {
        const char *keys;
        Gesture gesture;
    } steps[] = {
        {"Right Right Up", [](ControlPanel &p) { p.StepAngles(2, 1); }},
        {"Left Down Down", [](ControlPanel &p) { p.StepAngles(-1, -2); }},
        {"plus", [](ControlPanel &p) { p.ZoomAboutCentre(1); }},
        {"KP_Add KP_Add", [](ControlPanel &p) { p.ZoomAboutCentre(2); }},
        {"minus", [](ControlPanel &p) { p.ZoomAboutCentre(-1); }},
        {"Home", [](ControlPanel &p) { p.RestoreView(); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.keys);
        ASSERT_TRUE(Press(step.keys));
        step.gesture(panel());
        ASSERT_TRUE(Agrees());
    }
}

TEST_P(ExploringThePatch, AGestureWhoseRedrawFailsShowsTheBoxOnce)
{
    ASSERT_TRUE(TypeOver(*panel().EditX2, "-300"));
    panel().EditX2->setText("-300");
    ASSERT_TRUE(GiveTheViewTheKeyboard());
    // No window of no width is zoomed; a turn redraws, and stops.
    ASSERT_TRUE(Press("plus"));
    ASSERT_TRUE(Press("Right"));
    TopLevelWindow box;
    // Above the window the gesture came from.
    ASSERT_TRUE(FindWindow(kErrorBoxTitle, view_, box));
    ASSERT_TRUE(DismissWithReturn(box));
    // A second box, modal as well, would keep the pointer's moves from the
    // panel.
    ASSERT_TRUE(PanelHasHandledInput());
    for (const TopLevelWindow &window : x().ViewableWindows())
        EXPECT_NE(window.title, kErrorBoxTitle);
    panel().StepAngles(1, 0);
    EXPECT_TRUE(LooksAsInProcess(*panel().HorizontalAngleEdit));
    EXPECT_TRUE(LooksAsInProcess(*panel().EditX2));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ExploringThePatch,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), PrintedName);

} // namespace
