#include "toolkit/SpinEdit.h"

#include "core/DecimalText.h"
#include "toolkit/FocusLeaveEdit.h"
#include "toolkit/LineEditText.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace
{

// A spin button: the value the program reads from the text, the range and the
// step, and the text itself, typed or not.
class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public LineEditText
{
public:
    explicit SpinEditAccessible(SpinEdit *spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    using LineEditText::text;
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Edit().text();
        return QAccessibleWidget::text(kind);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface *>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface *>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QVariant currentValue() const override { return Spin()->Value(); }
    QVariant minimumValue() const override { return Spin()->MinValue(); }
    QVariant maximumValue() const override { return Spin()->MaxValue(); }
    QVariant minimumStepSize() const override { return Spin()->Increment(); }

    // A value set by an assistive tool is put within the range, as a step is.
    void setCurrentValue(const QVariant &value) override
    {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (!isNumber || std::isnan(number))
            return;
        const double inRange =
            std::clamp(std::round(number), double(Spin()->MinValue()), double(Spin()->MaxValue()));
        Spin()->SetValue(static_cast<int32_t>(inRange));
    }

private:
    SpinEdit *Spin() const { return static_cast<SpinEdit *>(widget()); }
    QLineEdit &Edit() const override { return *Spin()->Editor(); }
};

// Qt's interface for an abstract spin box knows no value, range or step and
// says 0 within 0 ... 0; Qt asks this factory, with the name of each class of
// the object in turn, before its own.
QAccessibleInterface *SpinEditInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(SpinEdit::staticMetaObject.className()))
        return new SpinEditAccessible(static_cast<SpinEdit *>(object));
    return nullptr;
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(SpinEditInterface);
        return true;
    }();
    lineEdit()->setText(QStringLiteral("0"));
    // Announced before any handler of the change runs, also while the box's
    // own signals are blocked: a screen reader hears every new value.
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::AnnounceValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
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

// Qt's abstract spin box tells of none but its own steps by key or arrow;
// such a step is so told twice with the same value, which a screen reader,
// speaking a value only when it differs from the last one, says once.
void SpinEdit::AnnounceValue()
{
    QAccessibleValueChangeEvent event(this, Value());
    QAccessible::updateAccessibility(&event);
}

void SpinEdit::ClampToRange()
{
    const int32_t value = Value();
    if (value < minValue_)
        SetValue(minValue_);
    else if (value > maxValue_)
        SetValue(maxValue_);
}
