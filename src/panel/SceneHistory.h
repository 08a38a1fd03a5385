#pragma once
// The history of the panel's scenes, through Qt's undo framework: every scene
// the panel sets is one step, but that a drag, from press to release, is one
// and so is a burst of wheel notches. Undoing or redoing a step sets the
// scene before or after it through ControlPanel::SetScene, which redraws it
// once: the picture, and the error box where its redraw stopped, are those
// the scene showed when it was made. Ctrl+Z and Ctrl+Shift+Z (and Ctrl+Y on
// Windows) undo and redo in either window, also where the focus is in a box,
// whose own typing undo they take but in an edge edit whose text has not
// been drawn yet.

#include "core/SceneParameters.h"
#include "panel/ControlPanel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUndoStack>

#include <chrono>

class QAction;
class QKeyEvent;
class QLineEdit;

// Wheel notches that follow each other within this time, with no other change
// between them, are one step.
inline constexpr std::chrono::milliseconds kWheelBurstGap{600};

class SceneHistory : public QObject
{
    Q_OBJECT
public:
    // Keeps the scenes the panel sets from now on; the actions work in the
    // panel's window and in the view's.
    explicit SceneHistory(ControlPanel &panel,
                          std::chrono::milliseconds wheelBurstGap = kWheelBurstGap);

    QUndoStack &Stack() { return stack_; }
    QAction *UndoAction() const { return undo_; }
    QAction *RedoAction() const { return redo_; }

    // Sets the scene of an undo or a redo and redraws it; no step of its own.
    void Show(const ParameterEntries &scene);

protected:
    // The undo and redo keys in the panel's boxes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Record(const ParameterEntries &scene, SceneChangeKind kind);
    // A step that follows this one is a step of its own.
    void EndMerging() { ++mergeGroup_; }
    QAction *MakeAction(QAction *action, const QList<QKeySequence> &keys);
    bool IsUndoOrRedo(const QKeyEvent &key) const;
    // Whether an edge edit holds text typed since the scene was set.
    bool HoldsTyping(const QLineEdit *edit) const;

    ControlPanel &panel_;
    const std::chrono::milliseconds wheelBurstGap_;
    QUndoStack stack_;
    QAction *undo_;
    QAction *redo_;
    ParameterEntries shownScene_; // the scene the next change starts from
    bool showing_ = false;        // while an undo or a redo sets its scene
    // Changes of one kind in the same group merge into one step.
    int mergeGroup_ = 0;
    QElapsedTimer sinceLastNotch_;
};
