/*
 * Drives the picture in a view window with made-up mouse, wheel and key input and counts the
 * requests that come out as signals. Drags become turns or pans, which are gathered until the
 * event loop runs or the button is released; the wheel becomes zooms in whole notches. Mouse and
 * wheel events are delivered synchronously, so a test decides with processEvents when gathered
 * moves are sent. The spies collect across a whole test, so tests take or clear what they have
 * checked before going on.
 */
#include "support/EventCount.h"
#include "view/ViewWindow.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace
{

class PictureGesturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.show();
        view.activateWindow();
        // Focus and shortcuts depend on the window being active, so no test starts before it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    // Events as the window system delivers them, straight to the picture
    // and without handling any other event in between.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Takes both the button that caused the event and the buttons held after it, because Qt
        // reports them separately.
        QMouseEvent event(type, at, view.Image->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(view.Image, &event);
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A press already counts its own button among those held.
        Mouse(QEvent::MouseButtonPress, at, button, button, modifiers);
    }
    void MoveTo(QPoint at, Qt::MouseButtons held = Qt::LeftButton)
    {
        // No button causes a move, so only the held ones tell a drag from plain hovering.
        Mouse(QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void Wheel(QPoint at, int eighths)
    {
        // The angle is in eighths of a degree, 120 to a notch. The pixel delta is a quarter of it,
        // 30 for a notch.
        QWheelEvent event(at, view.Image->mapToGlobal(at), QPoint(0, eighths / 4),
                          QPoint(0, eighths), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        // From the window system: a wheel nobody takes goes on to the parents.
        QSpontaneKeyEvent::setSpontaneous(&event);
        // Calls notify directly, since sendEvent would clear the spontaneous mark set above.
        QApplication::instance()->notify(view.Image, &event);
    }

    // Must stand before the spies, which are built from its Gestures and destroyed before it.
    ViewWindow view;
    QSignalSpy turns{view.Gestures, &PictureGestures::turnRequested};
    QSignalSpy pans{view.Gestures, &PictureGestures::panRequested};
    QSignalSpy zooms{view.Gestures, &PictureGestures::zoomRequested};
};

QList<QVariant> Moved(int dx, int dy)
{
    // The arguments of one turn or pan request, in the form a spy records them.
    return {dx, dy};
}

TEST_F(PictureGesturesTest, RapidMovesAreOneRequestOnceTheLoopIsIdle)
{
    Press({100, 100});
    for (int k = 1; k <= 200; ++k)
        MoveTo({100 + k, 100 + k / 2});
    // Nothing is asked while moves still come in.
    EXPECT_EQ(turns.count(), 0);
    // The last move ended at 300, 200, so the 200 small moves add up to one request of 200, 100.
    QCoreApplication::processEvents();
    ASSERT_EQ(turns.count(), 1);
    EXPECT_EQ(turns.takeFirst(), Moved(200, 100));
    // Goes back from 300, 200 to 250, 150, and the release follows before the loop can run.
    MoveTo({250, 150});
    Release({250, 150});
    // The release sends what is left at once, and only once.
    ASSERT_EQ(turns.count(), 1);
    EXPECT_EQ(turns.takeFirst(), Moved(-50, -50));
    QCoreApplication::processEvents();
    EXPECT_EQ(turns.count(), 0);
    EXPECT_EQ(pans.count(), 0);
}

TEST_F(PictureGesturesTest, TheMiddleButtonAndShiftWithTheLeftPan)
{
    const std::pair<Qt::MouseButton, Qt::KeyboardModifiers> ways[] = {
        {Qt::MiddleButton, Qt::NoModifier}, {Qt::LeftButton, Qt::ShiftModifier}};
    for (auto [button, modifiers] : ways) {
        // The modifier goes with the press only. The moves carry none, so Shift at the press
        // settles the kind for the whole drag.
        Press({10, 20}, button, modifiers);
        MoveTo({13, 16}, button);
        // No processEvents is needed: the release itself sends the waiting 3, -4.
        Release({13, 16}, button);
        ASSERT_EQ(pans.count(), 1);
        EXPECT_EQ(pans.takeFirst(), Moved(3, -4));
    }
    EXPECT_EQ(turns.count(), 0);
}

// Another button pressed while dragging changes nothing of the drag: what
// the pointer moved before it, still waiting to be asked for, and after it
// is all asked for, as the drag's own kind.
TEST_F(PictureGesturesTest, ASecondButtonDuringADragKeepsItsKindAndItsMoves)
{
    const Qt::MouseButtons both = Qt::LeftButton | Qt::MiddleButton;
    const struct {
        const char *drag;
        Qt::MouseButton first, second;
        Qt::KeyboardModifiers modifiers;
        // The spy that must get all the movement, and the one that must stay empty.
        QSignalSpy *kept, *other;
    } cases[] = {
        {"turning, then the middle button", Qt::LeftButton, Qt::MiddleButton, Qt::NoModifier,
         &turns, &pans},
        {"panning, then the left button", Qt::MiddleButton, Qt::LeftButton, Qt::NoModifier, &pans,
         &turns},
        {"panning with Shift, then the middle button", Qt::LeftButton, Qt::MiddleButton,
         Qt::ShiftModifier, &pans, &turns},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.drag);
        Press({100, 100}, c.first, c.modifiers);
        MoveTo({110, 105}, c.first);
        // Comes while the first move of 10, 5 is still waiting, which must be neither dropped nor
        // sent as the other kind.
        Mouse(QEvent::MouseButtonPress, {110, 105}, c.second, both, c.modifiers);
        MoveTo({130, 95}, both);
        QCoreApplication::processEvents();
        MoveTo({135, 90}, both);
        // The first button is still held here, so the drag ends only with the next release.
        Mouse(QEvent::MouseButtonRelease, {135, 90}, c.second, c.first);
        Release({135, 90}, c.first);
        QCoreApplication::processEvents();
        int dx = 0, dy = 0;
        // Sums the requests, as their number does not matter: from 100, 100 to 135, 90 makes 35,
        // -10 however it is split.
        for (const QList<QVariant> &moved : *c.kept) {
            dx += moved[0].toInt();
            dy += moved[1].toInt();
        }
        EXPECT_EQ(QPoint(dx, dy), QPoint(35, -10));
        EXPECT_EQ(c.other->count(), 0);
        // The next case may expect this same spy to stay empty.
        c.kept->clear();
    }
}

// The wheel over the picture zooms and goes no further: the window around
// it sees no wheel, so nothing behind the picture scrolls.
TEST_F(PictureGesturesTest, TheWheelStopsAtThePicture)
{
    EventCount parentsWheels(QEvent::Wheel);
    // Watches both the frame and the window, so a wheel passed on to either one is counted.
    parentsWheels.Watch(*view.Frame);
    parentsWheels.Watch(view);
    Wheel({120, 80}, 120);
    Wheel({120, 80}, -240);
    EXPECT_EQ(zooms.count(), 2);
    EXPECT_EQ(parentsWheels.Take(), 0);
}

TEST_F(PictureGesturesTest, AClickWithoutMovementOnlyGivesTheViewTheKeyboard)
{
    // Takes the focus away first, so that having it afterwards is the work of the click.
    view.Image->clearFocus();
    Press({40, 40});
    Release({40, 40});
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.Image->hasFocus());
    EXPECT_EQ(turns.count() + pans.count() + zooms.count(), 0);
}

TEST_F(PictureGesturesTest, MovesWithoutAButtonHeldAskNothing)
{
    MoveTo({30, 30}, Qt::NoButton);
    Press({30, 30});
    // The release went to another window.
    MoveTo({60, 60}, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(turns.count(), 0);
}

TEST_F(PictureGesturesTest, SmallScrollStepsAddUpToNotches)
{
    Wheel({120, 80}, 120);
    ASSERT_EQ(zooms.count(), 1);
    EXPECT_EQ(zooms.takeFirst(), (QList<QVariant>{1, QPoint(120, 80)}));
    // A touchpad's steps: three of 40 eighths are one notch.
    Wheel({5, 6}, 40);
    // Two steps make 80 of the 120 eighths, not yet a notch.
    Wheel({5, 6}, 40);
    EXPECT_EQ(zooms.count(), 0);
    Wheel({5, 6}, 40);
    ASSERT_EQ(zooms.count(), 1);
    EXPECT_EQ(zooms.takeFirst(), (QList<QVariant>{1, QPoint(5, 6)}));
    // Three notches in one event make one request of -3, not three requests; nothing is left over
    // from the steps before.
    Wheel({5, 6}, -360);
    ASSERT_EQ(zooms.count(), 1);
    EXPECT_EQ(zooms.takeFirst(), (QList<QVariant>{-3, QPoint(5, 6)}));
}

TEST_F(PictureGesturesTest, TheKeysAskForTheirSteps)
{
    // These requests are signals of the window itself, not of the gestures, so they need spies of
    // their own.
    QSignalSpy steps(&view, &ViewWindow::angleStepRequested);
    QSignalSpy centreZooms(&view, &ViewWindow::zoomAboutCentreRequested);
    QSignalSpy restores(&view, &ViewWindow::restoreViewRequested);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QSignalSpy *spy;
        QList<QVariant> arguments;
    };
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, &steps, {1, 0}},
        {Qt::Key_Left, Qt::NoModifier, &steps, {-1, 0}},
        {Qt::Key_Up, Qt::NoModifier, &steps, {0, 1}},
        {Qt::Key_Down, Qt::NoModifier, &steps, {0, -1}},
        // The shortcut map also tries a shifted key without its Shift.
        {Qt::Key_Plus, Qt::NoModifier, &centreZooms, {1}},
        {Qt::Key_Equal, Qt::NoModifier, &centreZooms, {1}},
        {Qt::Key_Plus, Qt::KeypadModifier, &centreZooms, {1}},
        {Qt::Key_Minus, Qt::NoModifier, &centreZooms, {-1}},
        {Qt::Key_Minus, Qt::KeypadModifier, &centreZooms, {-1}},
        {Qt::Key_Home, Qt::NoModifier, &restores, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        QTest::keyClick(&view, c.key, c.modifiers);
        // Exactly one request for each key. Several cases share a spy, so the next line also
        // empties it for the next case.
        ASSERT_EQ(c.spy->count(), 1);
        EXPECT_EQ(c.spy->takeFirst(), c.arguments);
    }
}

TEST_F(PictureGesturesTest, TheKeysAreListedBesideCopyAndSave)
{
    QStringList listed;
    // Actions without a text are passed over. The texts are compared raw, with their & marks, and
    // in the order they were added.
    for (const QAction *action : view.Image->actions())
        if (!action->text().isEmpty())
            listed << action->text() + " " + action->shortcut().toString();
    EXPECT_EQ(listed, (QStringList{"&Copy Ctrl+C", "&Save As… Ctrl+S",
                                   "&Horizontal Angle +1° Right", "Horizontal Angle −1° Left",
                                   "V&ertical Angle +1° Up", "Vertical Angle −1° Down",
                                   "Zoom &In +", "Zoom &Out -", "Restore the &View Home"}));
}

} // namespace
