#include "toolkit/SpinEdit.h"

#include "DecimalText.h"
#include "toolkit/ExitEdit.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    InstallToolkitAccessibility();
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
    AnnounceValueChanges(*this);
    // The wheel neither steps the box nor takes the focus.
    setFocusPolicy(Qt::StrongFocus);
}

int32_t SpinEdit::Value() const
{
    return ParseSpinInteger(lineEdit()->text().toStdString()).value_or(minValue_);
}

void SpinEdit::SetValue(int32_t value)
{
    lineEdit()->setText(QString::number(value));
}

// One step per key press or arrow click: Qt's tenfold steps for modifier keys
// are not wanted.
void SpinEdit::stepBy(int steps)
{
    if (steps == 0)
        return;
    const int64_t delta = steps > 0 ? int64_t{increment_} : -int64_t{increment_};
    const int64_t next =
        std::min(std::max(int64_t{Value()} + delta, int64_t{minValue_}), int64_t{maxValue_});
    SetValue(static_cast<int32_t>(next));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

// At a bound the arrow stays usable and simply changes nothing.
QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    if (LeavesForAnotherControl(*event))
        ClampToRange();
    QAbstractSpinBox::focusOutEvent(event);
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void SpinEdit::ClampToRange()
{
    const int32_t value = Value();
    if (value < minValue_)
        SetValue(minValue_);
    else if (value > maxValue_)
        SetValue(maxValue_);
}
