#pragma once
// The real program on a private X server, started afresh for each test, with
// the user's ways of driving it (clicks, keys, typing, the wheel) and of
// reading it back (the screen, its windows, its standard error), beside the
// same panel made in the test process.

#include "e2e/support/Polling.h"
#include "e2e/support/ScreenFixture.h"
#include "e2e/support/ScreenPixels.h"

#include <functional>

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// A point of the panel's client area with no control: right of the weight
// grid, below the buttons.
inline const QPoint kBlankPanelPoint(280, 200);

inline QImage Look(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class RealWindowFixture : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(StartScreen({1024, 768}, Where()));
        ASSERT_NO_FATAL_FAILURE(StartProgram(ProgramCommand(), ProgramEnvironment()));
        panel_ = screen_->Panel();
        view_ = screen_->View();
        visibleImage_ = VisibleImage();
    }

    virtual Desktop Where() const { return Desktop::Bare; }
    virtual QProcessEnvironment ProgramEnvironment() const { return screen_->Environment(); }
    // How the program is started: the build's, on a cross build under its
    // emulator.
    virtual Command ProgramCommand() const { return BuiltProgram(QUILLMERE_PROGRAM); }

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

    // A click of a button (1 the left, 3 the right), and the wait until the
    // program has it before any later input.
    AssertionResult ClickOnScreen(QPoint screenPoint, int button = 1)
    {
        if (!screen_->Input().ClickButton(screenPoint, button))
            return Done(false);
        return PassedOn();
    }

    // A window manager takes a press on a window first, to focus and raise
    // it, and only then lets the program have it: keys sent meanwhile would
    // reach the program before the click, into the control that had the
    // focus before. Once the window manager has answered a request sent
    // after the press, it has let the program have it.
    AssertionResult PassedOn()
    {
        if (Where() == Desktop::Bare || x().SyncWithWindowManager(kPatience))
            return AssertionSuccess();
        return AssertionFailure() << "the window manager did not answer";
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

    // Whether keys go to the window. Wine sets X's focus only when a window
    // manager offers it: on a bare server it stays with the pointer's window
    // (PointerRoot), which a click has just made the window.
    bool HoldsFocus(const TopLevelWindow &window) const
    {
        const uint32_t focus = x().InputFocus();
#ifdef QUILLMERE_UNDER_WINE
        constexpr uint32_t kPointerRoot = 1;
        if (focus == kPointerRoot && Where() == Desktop::Bare)
            return true;
#endif
        return focus == window.id;
    }

    AssertionResult HasKeyboard(const TopLevelWindow &window) const
    {
        if (WaitUntil([&] { return HoldsFocus(window); }))
            return AssertionSuccess();
        return AssertionFailure() << "\"" << window.title.toStdString()
                                  << "\" never got the keyboard focus";
    }

    AssertionResult Press(const QString &keys)
    {
        return Done(screen_->Input().Key(keys));
    }

    AssertionResult Type(const QString &text)
    {
        return Done(screen_->Input().Type(text));
    }

    AssertionResult TurnWheel(const QWidget &control, int notches)
    {
        return Done(screen_->Input().Wheel(panel_.geometry.topLeft() + PlaceOf(control), notches));
    }

    // The lines the program has written to its standard error stream.
    QStringList ErrorOutput() const
    {
        return screen_->ErrorOutput();
    }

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
        return FindWindow(kErrorBoxTitle, panel_, box);
    }

    // Waits for a window of this title kept above owner.
    AssertionResult FindWindow(const QString &title, const TopLevelWindow &owner,
                               TopLevelWindow &found) const
    {
        const auto seen = [&] {
            for (const TopLevelWindow &window : x().ViewableWindows())
                if (window.title == title && x().TransientFor(window.id) == owner.id) {
                    found = window;
                    return true;
                }
            return false;
        };
        if (WaitUntil(seen))
            return AssertionSuccess();
        AssertionResult failure = AssertionFailure();
        failure << "no window titled \"" << title.toStdString() << "\" above " << owner.id
                << " appeared; the windows:";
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
    bool HandlesEvents()
    {
        return x().Ping(view_.id, kPatience);
    }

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
        return PanelHasHandledInput(*panel().ExitButton, [] { return false; });
    }

    // The same with another button, one that has the keyboard focus (which
    // changes its look) exactly when the in-process one has it, and until
    // either the screen shows it so or instead() holds: for input that may
    // open an error box, which keeps the pointer's moves from the panel.
    AssertionResult PanelHasHandledInput(QPushButton &button, const std::function<bool()> &instead)
    {
        const QImage plain = Look(button);
        button.setAttribute(Qt::WA_UnderMouse, true);
        const QImage lit = Look(button);
        button.setAttribute(Qt::WA_UnderMouse, false);
        if (lit == plain)
            return AssertionFailure() << "the button does not light up under the pointer";
        const QRect area = button.geometry().translated(panel_.geometry.topLeft());
        if (AssertionResult off = LooksWithPointerAt(panel_.geometry.topLeft() + kBlankPanelPoint,
                                                     area, plain, instead);
            !off)
            return off;
        return LooksWithPointerAt(area.center(), area, lit, instead);
    }

    // Moves the pointer to place and waits until the screen shows look in
    // area, or instead() holds.
    AssertionResult LooksWithPointerAt(QPoint place, const QRect &area, const QImage &look,
                                       const std::function<bool()> &instead)
    {
        if (!screen_->Input().MovePointer(place))
            return Done(false);
        QImage seen;
        if (WaitUntil([&] { return (seen = x().Grab(area)) == look || instead(); }))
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
