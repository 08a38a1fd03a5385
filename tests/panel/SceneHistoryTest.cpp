// The history of the panel's scenes: every change is one step, a drag and a
// burst of wheel notches one each; each undo and redo shows the scene before
// or after its step, drawn once, its picture and its error box those the
// scene showed when it was made; Ctrl+Z and Ctrl+Shift+Z reach it from a spin
// edit and from the view, and an edge edit keeps its own undo for typing not
// drawn yet.
#include "panel/SceneHistory.h"

#include "support/FaultTexts.h"
#include "support/PanelFixture.h"
#include "support/PlainScene.h"
#include "support/SceneEntries.h"
#include "support/ShownRedraws.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

class SceneHistoryTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // Notches close enough to merge however slowly the test runs; that a
        // pause ends a burst is no test's (no timed assertions).
        history_ = std::make_unique<SceneHistory>(panel(), std::chrono::hours(1));
        QObject::connect(&panel(), &ControlPanel::sceneChanged, [this] { ++scenesSet; });
    }

    void TearDown() override
    {
        history_.reset();
        PanelFixture::TearDown();
    }

    SceneHistory &history() { return *history_; }
    QUndoStack &stack() { return history_->Stack(); }

    // The scene now, as the next state of the chain.
    void Keep() { states.push_back(panel().CurrentScene()); }

    static QImage Plain(const ParameterEntries &scene)
    {
        QImage bitmap = plain::StartPicture();
        plain::Redraw(bitmap, scene);
        return bitmap;
    }

    void TypeInto(SpinEdit *spin, const QString &text)
    {
        spin->setFocus();
        spin->Editor()->selectAll();
        QTest::keyClicks(spin, text);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, view().Image->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(view().Image, &event);
    }

    // A drag with the left button through the points, each move handled
    // before the next: one turn each.
    void Drag(const std::vector<QPoint> &points)
    {
        Mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        for (const QPoint &point : points) {
            Mouse(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        Mouse(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
    }

    void WheelNotch(QPoint at)
    {
        QWheelEvent event(at, view().Image->mapToGlobal(at), QPoint(0, 30), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(view().Image, &event);
    }

    void UndoKey(QWidget *where) { QTest::keyClick(where, Qt::Key_Z, Qt::ControlModifier); }
    void RedoKey(QWidget *where)
    {
        QTest::keyClick(where, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // Undoes every step, then redoes every one, by the keys pressed in a box
    // of the panel: each shows its state, drawn once, as a redraw of that
    // state draws it.
    void ExpectTheChainBothWays(QWidget *where)
    {
        ASSERT_EQ(stack().count() + 1, static_cast<int>(states.size()));
        where->setFocus();
        ShownRedraws redraws(view());
        for (size_t k = states.size() - 1; k-- > 0;) {
            UndoKey(where);
            ExpectState(k, redraws.Take());
        }
        for (size_t k = 1; k < states.size(); ++k) {
            RedoKey(where);
            ExpectState(k, redraws.Take());
        }
    }

    void ExpectState(size_t k, int redrawsShown)
    {
        SCOPED_TRACE("state " + std::to_string(k) + ": " + EntriesCode(states[k]));
        EXPECT_EQ(panel().CurrentScene(), states[k]);
        EXPECT_EQ(panel().Entries(), states[k]);
        EXPECT_EQ(redrawsShown, 1);
        EXPECT_TRUE(bitmap() == Plain(states[k]));
    }

    std::vector<ParameterEntries> states;
    int scenesSet = 0;

private:
    std::unique_ptr<SceneHistory> history_;
};

TEST_F(SceneHistoryTest, EveryChangeIsAStepUndoneAndRedoneByTheKeysInASpinEdit)
{
    Keep();
    // Three texts, three redraws, three steps.
    TypeInto(panel().WeightSpinEdit(1, 1), "120");
    EXPECT_EQ(stack().count(), 3);
    for (const char *text : {"1", "12", "120"})
        states.push_back(WithWeights({{1, 1, QString(text).toInt()}}));
    // A step of the spin edit.
    QTest::keyClick(panel().HorizontalAngleEdit, Qt::Key_Up);
    Keep();
    // Start with an edge typed.
    panel().EditX1->setText("-150");
    panel().StartButton->click();
    Keep();
    panel().StepAngles(0, 1);
    Keep();
    panel().RestoreView();
    Keep();
    ExpectTheChainBothWays(panel().WeightSpinEdit(0, 0));
}

TEST_F(SceneHistoryTest, ADragIsOneStepAndSoIsABurstOfWheelNotches)
{
    Keep();
    scenesSet = 0;
    Drag({{100, 100}, {110, 104}, {126, 110}, {140, 90}});
    EXPECT_GE(scenesSet, 2);
    Keep();
    // Another drag, right after it, is another step.
    Drag({{100, 100}, {90, 120}, {80, 130}});
    Keep();
    scenesSet = 0;
    WheelNotch({200, 300});
    WheelNotch({200, 300});
    WheelNotch({120, 80});
    EXPECT_EQ(scenesSet, 3);
    Keep();
    // A change between two notches ends the burst.
    panel().StepAngles(1, 0);
    Keep();
    WheelNotch({200, 300});
    Keep();
    ExpectTheChainBothWays(panel().VerticalAngleEdit);
}

TEST_F(SceneHistoryTest, ChangesThatLeaveTheSceneAsItWasAreNoSteps)
{
    panel().StartButton->click();
    panel().RestoreView();
    // A drag back to where it started.
    Drag({{100, 100}, {120, 100}, {100, 100}});
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(SceneHistoryTest, AnUndoShowsTheErrorBoxOfAStateWhoseRedrawStopped)
{
    panel().SetScene({.Beta = 0}); // stops the view's set-up
    ASSERT_EQ(errors, std::vector<QString>{kDivisionByZeroText});
    panel().SetScene({});
    UndoKey(panel().WeightSpinEdit(0, 0));
    EXPECT_EQ(errors, (std::vector<QString>{kDivisionByZeroText, kDivisionByZeroText}));
    EXPECT_EQ(panel().CurrentScene(), (ParameterEntries{.Beta = 0}));
    UndoKey(panel().WeightSpinEdit(0, 0));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(bitmap() == Plain({}));
}

TEST_F(SceneHistoryTest, AnEdgeEditUndoesItsOwnTypingUntilItHoldsTheScenesText)
{
    panel().StepAngles(1, 0);
    panel().EditX2->setFocus();
    QTest::keyClick(panel().EditX2, Qt::Key_End);
    QTest::keyClicks(panel().EditX2, "0");
    ASSERT_EQ(panel().EditX2->text(), "3000");
    UndoKey(panel().EditX2);
    // The typing, and no scene.
    EXPECT_EQ(panel().EditX2->text(), "300");
    EXPECT_EQ(panel().CurrentScene().Alpha, 21);
    UndoKey(panel().EditX2);
    EXPECT_EQ(panel().CurrentScene(), ParameterEntries{});
    RedoKey(panel().EditX2);
    EXPECT_EQ(panel().CurrentScene().Alpha, 21);
}

TEST_F(SceneHistoryTest, TheKeysWorkInTheViewWindow)
{
    panel().StepAngles(0, 1);
    view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    view().Image->setFocus();
    UndoKey(view().Image);
    EXPECT_EQ(panel().CurrentScene(), ParameterEntries{});
    RedoKey(view().Image);
    EXPECT_EQ(panel().CurrentScene().Beta, 31);
    // Nothing more to redo: the key does nothing.
    RedoKey(view().Image);
    EXPECT_EQ(panel().CurrentScene().Beta, 31);
}

TEST_F(SceneHistoryTest, RedoIsCtrlShiftZEverywhereBesideThePlatformsOwn)
{
    const QList<QKeySequence> keys = history().RedoAction()->shortcuts();
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    for (const QKeySequence &own : QKeySequence::keyBindings(QKeySequence::Redo))
        EXPECT_TRUE(keys.contains(own)) << own.toString().toStdString();
    EXPECT_EQ(history().UndoAction()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
}

} // namespace
