#pragma once
// An integer edit box with up and down arrows whose text is never rewritten
// while it is typed: any text is accepted and read as an integer on demand.
// QSpinBox cannot do this, its validator rewrites or rejects what is typed;
// QAbstractSpinBox's own validate() accepts everything and fixup() is a no-op.

#include <QAbstractSpinBox>

#include <cstdint>

class QLineEdit;

class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    // The text as an integer; MinValue when it is none. Not clamped: an
    // out-of-range text counts as typed until the box is left.
    int32_t Value() const;
    void SetValue(int32_t value);

    int32_t MinValue() const { return minValue_; }
    void SetMinValue(int32_t value) { minValue_ = value; }
    int32_t MaxValue() const { return maxValue_; }
    void SetMaxValue(int32_t value) { maxValue_ = value; }
    int32_t Increment() const { return increment_; }
    void SetIncrement(int32_t value) { increment_ = value; }

    // The inner edit, which QAbstractSpinBox keeps protected: what a screen
    // reader reads and edits as the box's text.
    QLineEdit *Editor() const { return lineEdit(); }

    void stepBy(int steps) override;

signals:
    // Every change of the text, whatever its cause; never when it stays.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent *event) override;
    // Only typing, the arrows and the Up and Down keys change the value: a
    // wheel turned over the panel or a page key must not change a weight.
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void ClampToRange();
    // Tells a screen reader of every change of the text, typed, stepped or
    // set, with the new value.
    void AnnounceValue();

    int32_t minValue_ = 0;
    int32_t maxValue_ = 100;
    int32_t increment_ = 1;
};
