// Recorded input sequences on a spin edit, each with the values the owner
// sees at every change notification and the text left in the box.

#include "toolkit/SpinEdit.h"
#include "support/ControlOnForm.h"
#include "support/EventCount.h"
#include "support/NamedCases.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct Box {
    int32_t min, max, increment;
};

constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

constexpr Box Weight{0, 500, 10};
constexpr Box Angle{1, 89, 5};
constexpr Box FullRange{Int32Min, Int32Max, 10};

using Form = FormWith<SpinEdit>;

class SpinEditOnForm : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(form.Open()); }

    // Fills the box before the owner connects, as the panel does.
    void Configure(Box box, const char *text)
    {
        SpinEdit *spin = form.control;
        spin->SetMinValue(box.min);
        spin->SetMaxValue(box.max);
        spin->SetIncrement(box.increment);
        spin->Editor()->setText(QString::fromUtf8(text));
        spin->selectAll();
        QObject::connect(spin, &SpinEdit::changed,
                         [this, spin] { notified.push_back(spin->Value()); });
    }

    // Outlives the form, whose teardown moves the focus.
    std::vector<int32_t> notified;
    Form form;
};

using Action = FormAction<Form>;

struct Sequence {
    std::string name;
    Box box;
    const char *initialText;
    std::vector<Action> actions;
    std::vector<int32_t> notified;
    const char *finalText;
};

using named_cases::PrintTo;

Action Paste(const char *text)
{
    return [text](Form &f) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keyClick(f.control, Qt::Key_V, Qt::ControlModifier);
    };
}

QRect ArrowRect(SpinEdit *spin, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
}

Action ClickArrow(QStyle::SubControl arrow)
{
    return [arrow](Form &f) {
        const QRect rect = ArrowRect(f.control, arrow);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(f.control, Qt::LeftButton, Qt::NoModifier, rect.center());
    };
}

// A notch is 120; touchpads send smaller deltas that Qt sums up to a notch.
// Delivered as the window system's, as QTest delivers its mouse events: Qt passes a
// wheel event the box ignores on to its parent, and gives the focus for a
// wheel, only then.
Action Wheel(int angleDelta)
{
    return [angleDelta](Form &f) {
        const QPointF at = f.control->rect().center();
        QWheelEvent wheel(at, f.control->mapToGlobal(at), QPoint(), QPoint(0, angleDelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(f.control, &wheel);
    };
}

const Action LeaveByTab = TabTo(&Form::other);
// Backwards from the first control wraps round to the last, the button.
const Action LeaveByBacktab = BacktabTo(&Form::button);

const QStyle::SubControl Up = QStyle::SC_SpinBoxUp;
const QStyle::SubControl Down = QStyle::SC_SpinBoxDown;

const Sequence sequences[] = {
    // Typing and deleting: one notification per change, values unclamped.
    {"DigitsOverSelection", Weight, "100", {Type("120")}, {1, 12, 120}, "120"},
    {"BackspacesToEmpty",
     Weight,
     "100",
     {Press(Qt::Key_End), Press(Qt::Key_Backspace), Press(Qt::Key_Backspace),
      Press(Qt::Key_Backspace)},
     {10, 1, 0},
     ""},
    {"DeleteSelection", Weight, "100", {Press(Qt::Key_Delete)}, {0}, ""},
    {"LetterMakesMinimum", Angle, "20", {Type("7a")}, {7, 1}, "7a"},
    {"PasteOverSelection", Weight, "100", {Paste("345")}, {345}, "345"},
    {"ReturnKeepsTextAsTyped", Weight, "  007", {Press(Qt::Key_Return)}, {}, "  007"},

    // Leaving corrects an out-of-range value to the nearest bound, nothing else.
    {"LoneSignThenLeaving", Weight, "100", {Type("-50"), LeaveByTab}, {0, -5, -50, 0}, "0"},
    {"AboveMaximumThenLeaving", Weight, "100", {Type("900"), LeaveByTab}, {9, 90, 900, 500}, "500"},
    {"BelowMinimumLeavingByTab", Angle, "0", {LeaveByTab}, {1}, "1"},
    {"LeavingByBacktab", Weight, "-7", {LeaveByBacktab}, {0}, "0"},
    {"LeavingByClickOnEdit", Weight, "900", {ClickOn(&Form::other)}, {500}, "500"},
    {"LeavingByClickOnButton", Weight, "900", {ClickOn(&Form::button)}, {500}, "500"},
    {"LeavingInRange", Weight, "250", {LeaveByTab}, {}, "250"},
    {"LeavingKeepsSpacesAndZeros", Weight, "  007", {LeaveByTab}, {}, "  007"},
    {"LeavingWithLoneSign", Angle, "-", {LeaveByTab}, {}, "-"},
    {"LeavingWithDecimal", Weight, "1.5", {LeaveByTab}, {}, "1.5"},

    // Losing the activation is not leaving; leaving later still corrects.
    {"DeactivationKeepsValue", Weight, "900", {Deactivate}, {}, "900"},
    {"PopupKeepsValue", Weight, "900", {OpenAndClosePopup}, {}, "900"},
    {"LeavingAfterReactivation", Weight, "900", {Deactivate, Reactivate, LeaveByTab}, {500}, "500"},

    // Keys and wheel: one increment, clamped, notified only on a new text.
    {"UpKey", Weight, "100", {Press(Qt::Key_Up)}, {110}, "110"},
    {"PageUpChangesNothing", Weight, "100", {Press(Qt::Key_PageUp)}, {}, "100"},
    {"PageDownChangesNothing", Weight, "100", {Press(Qt::Key_PageDown)}, {}, "100"},
    {"ControlUpStepsOnce", Weight, "100", {Press(Qt::Key_Up, Qt::ControlModifier)}, {110}, "110"},
    {"WheelNotchChangesNothing", Weight, "100", {Wheel(120), Wheel(-240)}, {}, "100"},
    {"DownAboveMaximumClamps", Weight, "900", {Press(Qt::Key_Down)}, {500}, "500"},
    {"UpFromTextWithoutValue", Weight, "abc", {Press(Qt::Key_Up)}, {10}, "10"},
    {"UpKeyAt85", Angle, "85", {Press(Qt::Key_Up)}, {89}, "89"},
    {"UpKeyAt89", Angle, "89", {Press(Qt::Key_Up)}, {}, "89"},
    {"DownKeyOnEmpty", Angle, "", {Press(Qt::Key_Down)}, {1}, "1"},
    {"UpKeyNearInt32Max", FullRange, "2147483640", {Press(Qt::Key_Up)}, {Int32Max}, "2147483647"},
    {"DownKeyNearInt32Min",
     FullRange,
     "-2147483640",
     {Press(Qt::Key_Down)},
     {Int32Min},
     "-2147483648"},

    // Arrow buttons, enabled at the bounds too.
    {"UpArrowAt85", Angle, "85", {ClickArrow(Up)}, {89}, "89"},
    {"UpArrowAt89", Angle, "89", {ClickArrow(Up)}, {}, "89"},
    {"DownArrowAt89", Angle, "89", {ClickArrow(Down)}, {84}, "84"},
    {"DownArrowOnEmpty", Angle, "", {ClickArrow(Down)}, {1}, "1"},
};

class SpinEditSequence : public SpinEditOnForm, public ::testing::WithParamInterface<Sequence>
{
};

TEST_P(SpinEditSequence, NotifiesAndLeavesText)
{
    const Sequence &sequence = GetParam();
    Configure(sequence.box, sequence.initialText);
    for (const Action &action : sequence.actions)
        action(form);
    EXPECT_EQ(notified, sequence.notified);
    EXPECT_EQ(form.control->Editor()->text().toStdString(), sequence.finalText);
}

INSTANTIATE_TEST_SUITE_P(Recorded, SpinEditSequence, ::testing::ValuesIn(sequences), CaseName);

// A step leaves the new text selected, so that typing replaces it, as Qt's
// own spin boxes do under the program's style; a step at a bound too.
struct Step {
    std::string name;
    const char *initialText;
    Action action;
    const char *selected;
};

const Step steps[] = {
    {"UpKey", "20", Press(Qt::Key_Up), "25"},
    {"DownKey", "20", Press(Qt::Key_Down), "15"},
    {"UpArrow", "20", ClickArrow(Up), "25"},
    {"DownArrow", "20", ClickArrow(Down), "15"},
    {"UpKeyAtTheMaximum", "89", Press(Qt::Key_Up), "89"},
};

class SpinEditStep : public SpinEditOnForm, public ::testing::WithParamInterface<Step>
{
};

TEST_P(SpinEditStep, SelectsTheNewText)
{
    const Step &step = GetParam();
    Configure(Angle, step.initialText);
    ASSERT_TRUE(
        form.control->style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, form.control));
    // The cursor at the end and nothing selected, as after typing.
    form.control->Editor()->end(false);
    step.action(form);
    EXPECT_EQ(form.control->Editor()->selectedText().toStdString(), step.selected);
    EXPECT_EQ(form.control->Editor()->text().toStdString(), step.selected);
}

INSTANTIATE_TEST_SUITE_P(Steps, SpinEditStep, ::testing::ValuesIn(steps), CaseName);

// The box leaves the wheel to its parent, which scrolls or ignores it, and
// takes no focus from it: the focus stays where the user put it.
TEST_F(SpinEditOnForm, PassesTheWheelOnToItsParentAndTakesNoFocus)
{
    Configure(Weight, "100");
    form.other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(form.other->hasFocus());
    QSignalSpy none(form.control, &SpinEdit::changed);
    EventCount parentWheels(QEvent::Wheel);
    parentWheels.Watch(form.window);
    Wheel(120)(form);
    Wheel(-120)(form);
    EXPECT_EQ(parentWheels.Take(), 2);
    EXPECT_TRUE(form.other->hasFocus());
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(form.control->Editor()->text(), QStringLiteral("100"));
}

TEST_F(SpinEditOnForm, SetValueNotifiesOnlyANewText)
{
    Configure(Weight, "100");
    form.control->SetValue(100);
    EXPECT_TRUE(notified.empty());
    form.control->SetValue(900);
    EXPECT_EQ(notified, std::vector<int32_t>{900});
    EXPECT_EQ(form.control->Editor()->text(), QStringLiteral("900"));
}

// What a screen reader reads through Qt: the value the program reads from the
// text, the range and the step.
TEST_F(SpinEditOnForm, TellsAScreenReaderItsValueRangeAndStep)
{
    Configure(Angle, "20");
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(form.control);
    ASSERT_EQ(box->role(), QAccessible::SpinBox);
    QAccessibleValueInterface *value = box->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 20);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 89);
    EXPECT_EQ(value->minimumStepSize().toInt(), 5);
    // A text without a value reads as the minimum, and is spoken as typed.
    form.control->Editor()->setText("7a");
    EXPECT_EQ(value->currentValue().toInt(), 1);
    EXPECT_EQ(box->text(QAccessible::Value), QStringLiteral("7a"));
}

// An assistive tool setting the value changes the text as a step does: within
// the range, one notification per change.
TEST_F(SpinEditOnForm, AValueSetByAScreenReaderStaysInRange)
{
    Configure(Angle, "20");
    QAccessibleValueInterface *value =
        QAccessible::queryAccessibleInterface(form.control)->valueInterface();
    ASSERT_NE(value, nullptr);
    value->setCurrentValue(42.4);
    value->setCurrentValue(900);
    value->setCurrentValue(QStringLiteral("no number"));
    EXPECT_EQ(notified, (std::vector<int32_t>{42, 89}));
    EXPECT_EQ(form.control->Editor()->text(), QStringLiteral("89"));
}

// A value that is no number, however it comes, changes nothing: not the
// text, and no notification.
TEST_F(SpinEditOnForm, ANaNSetByAScreenReaderIsIgnored)
{
    Configure(Angle, "20");
    QAccessibleValueInterface *value =
        QAccessible::queryAccessibleInterface(form.control)->valueInterface();
    ASSERT_NE(value, nullptr);
    const QVariant noNumbers[] = {std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<float>::quiet_NaN(), QStringLiteral("nan")};
    for (const QVariant &noNumber : noNumbers) {
        value->setCurrentValue(noNumber);
        EXPECT_EQ(form.control->Editor()->text().toStdString(), "20")
            << "setCurrentValue(" << noNumber.toString().toStdString() << ")";
    }
    EXPECT_TRUE(notified.empty());
}

// A value set by an assistive tool is rounded to the nearest integer, a half
// away from zero, not cut off; then put within the range.
TEST_F(SpinEditOnForm, AValueSetByAScreenReaderIsRoundedToTheNearestInteger)
{
    Configure(FullRange, "0");
    QAccessibleValueInterface *value =
        QAccessible::queryAccessibleInterface(form.control)->valueInterface();
    ASSERT_NE(value, nullptr);
    const struct {
        double set;
        int32_t read;
    } cases[] = {{42.4, 42},   {42.5, 43},   {42.6, 43}, {43.5, 44},       {-42.4, -42},
                 {-42.5, -43}, {-42.6, -43}, {0.4, 0},   {1e12, Int32Max}, {-1e12, Int32Min}};
    for (const auto &c : cases) {
        value->setCurrentValue(c.set);
        EXPECT_EQ(form.control->Value(), c.read) << c.set;
    }
}

// Replacing Qt's interface of the box leaves the text to read and change as
// Qt's gave it: where each character stands, the selection, the edits.
TEST_F(SpinEditOnForm, AScreenReaderReadsAndEditsTheText)
{
    Configure(Weight, "120");
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(form.control);
    QAccessibleTextInterface *text = box->textInterface();
    QAccessibleEditableTextInterface *editable = box->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(text->characterCount(), 3);
    EXPECT_EQ(text->text(1, 3), QStringLiteral("20"));

    const QRect editor(form.control->Editor()->mapToGlobal(QPoint(0, 0)),
                       form.control->Editor()->size());
    for (int i = 0; i < 3; ++i) {
        const QRect place = text->characterRect(i);
        EXPECT_TRUE(editor.contains(place.center())) << i;
        const int offset = text->offsetAtPoint(place.center());
        EXPECT_TRUE(offset == i || offset == i + 1) << i << " is placed at " << offset;
    }

    text->setSelection(0, 1, 3);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->selectionCount(), 1);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
    EXPECT_EQ(form.control->Editor()->selectedText(), QStringLiteral("20"));

    editable->replaceText(0, 1, "3");
    editable->deleteText(1, 3);
    editable->insertText(1, "5");
    EXPECT_EQ(notified, (std::vector<int32_t>{320, 3, 35}));
}

} // namespace
