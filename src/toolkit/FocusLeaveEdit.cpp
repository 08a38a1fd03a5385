/*
 * Sorts focus-out events by their reason: three reasons stay silent, any other emits focusLeft,
 * after QLineEdit has done its own focus-out work.
 */
#include "toolkit/FocusLeaveEdit.h"

#include <QFocusEvent>

bool LeavesForAnotherControl(const QFocusEvent &event)
{
    switch (event.reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

void FocusLeaveEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (LeavesForAnotherControl(*event))
        emit focusLeft();
}
