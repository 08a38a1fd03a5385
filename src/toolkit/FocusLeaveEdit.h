#pragma once
// A one-line edit that reports leaving it: the focus moving to another control
// of the same window, whether or not the text changed. The window merely losing
// activation (another window, a modal box, a popup) does not count.

#include <QLineEdit>

class QFocusEvent;

// Whether a focus-out moves the focus to another control of the window rather
// than just deactivating the window or lending the focus to a popup or menu.
bool LeavesForAnotherControl(const QFocusEvent &event);

class FocusLeaveEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void focusLeft();

protected:
    // editingFinished() is no substitute: it is skipped when the text did not
    // change, and it also fires on Return, which does not leave the edit.
    void focusOutEvent(QFocusEvent *event) override;
};
