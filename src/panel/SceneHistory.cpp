#include "panel/SceneHistory.h"

#include "toolkit/StandardKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoCommand>

namespace
{

// The scene before a change and after it.
class SceneStep : public QUndoCommand
{
public:
    SceneStep(SceneHistory &history, const ParameterEntries &before, const ParameterEntries &after,
              SceneChangeKind kind, int mergeGroup)
        : history_(history), before_(before), after_(after), kind_(kind), mergeGroup_(mergeGroup)
    {
    }

    void undo() override { history_.Show(before_); }
    // The change was shown and drawn as it was made: the push's redo has
    // nothing to do.
    void redo() override
    {
        if (pushed_)
            history_.Show(after_);
        pushed_ = true;
    }
    int id() const override
    {
        return kind_ == SceneChangeKind::Single ? -1 : static_cast<int>(kind_);
    }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const SceneStep *>(other);
        if (next->mergeGroup_ != mergeGroup_)
            return false;
        after_ = next->after_;
        // A drag back to where it started is no step.
        setObsolete(after_ == before_);
        return true;
    }

private:
    SceneHistory &history_;
    const ParameterEntries before_;
    ParameterEntries after_;
    const SceneChangeKind kind_;
    const int mergeGroup_;
    bool pushed_ = false;
};

} // namespace

SceneHistory::SceneHistory(ControlPanel &panel, std::chrono::milliseconds wheelBurstGap)
    : panel_(panel), wheelBurstGap_(wheelBurstGap),
      undo_(MakeAction(stack_.createUndoAction(this, "&Undo"),
                       QKeySequence::keyBindings(QKeySequence::Undo))),
      redo_(MakeAction(stack_.createRedoAction(this, "&Redo"),
                       StandardKeysWith(QKeySequence::Redo, Qt::CTRL | Qt::SHIFT | Qt::Key_Z))),
      shownScene_(panel.CurrentScene())
{
    connect(&panel, &ControlPanel::sceneChanged, this, &SceneHistory::Record);
    connect(panel.View().Gestures, &PictureGestures::dragEnded, this, &SceneHistory::EndMerging);
    for (QWidget *box : panel.findChildren<SpinEdit *>())
        box->installEventFilter(this);
    for (QLineEdit *edit : {panel.EditX1, panel.EditX2, panel.EditY1})
        edit->installEventFilter(this);
}

QAction *SceneHistory::MakeAction(QAction *action, const QList<QKeySequence> &keys)
{
    action->setShortcuts(keys);
    // A window shortcut of both windows: the action works where either is
    // the active one.
    action->setShortcutContext(Qt::WindowShortcut);
    panel_.addAction(action);
    panel_.View().addAction(action);
    return action;
}

void SceneHistory::Record(const ParameterEntries &scene, SceneChangeKind kind)
{
    const ParameterEntries before = shownScene_;
    shownScene_ = scene;
    if (showing_ || scene == before)
        return;
    if (kind == SceneChangeKind::WheelNotches) {
        if (sinceLastNotch_.isValid() && sinceLastNotch_.elapsed() > wheelBurstGap_.count())
            EndMerging();
        sinceLastNotch_.start();
    }
    stack_.push(new SceneStep(*this, before, scene, kind, mergeGroup_));
}

void SceneHistory::Show(const ParameterEntries &scene)
{
    // Nothing done before an undo or a redo joins what comes after it.
    EndMerging();
    showing_ = true;
    panel_.SetScene(scene);
    showing_ = false;
}

bool SceneHistory::IsUndoOrRedo(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    return undo_->shortcuts().contains(pressed) || redo_->shortcuts().contains(pressed);
}

bool SceneHistory::HoldsTyping(const QLineEdit *edit) const
{
    const ParameterEntries &scene = panel_.CurrentScene();
    const std::string &drawn = edit == panel_.EditX1   ? scene.X1
                               : edit == panel_.EditX2 ? scene.X2
                                                       : scene.Y1;
    return edit->text() != QString::fromStdString(drawn);
}

// A spin edit's every change is a step of the scene, so its keys are the
// scene's; an edge edit keeps its own while it holds text not drawn yet. The
// box is kept from claiming the key (ShortcutOverride), so that the actions
// take it, and from acting on it where the action has nothing to do.
bool SceneHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    if (!IsUndoOrRedo(*static_cast<QKeyEvent *>(event)))
        return false;
    const auto *edit = qobject_cast<const QLineEdit *>(watched);
    return !(edit && HoldsTyping(edit));
}
