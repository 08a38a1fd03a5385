// Ways the focus can go from an edit, and whether each one counts as leaving
// it, in the order the owner hears of the exit and of a button's click.

#include "toolkit/ExitEdit.h"
#include "support/FocusMoves.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// An edit, another edit after it in the focus order and a push button;
// another top-level window takes the activation away.
struct Form {
    Form()
    {
        window.resize(200, 80);
        edit->setGeometry(10, 10, 60, 24);
        other->setGeometry(80, 10, 60, 24);
        button->setGeometry(150, 10, 40, 24);
    }

    QWidget window;
    ExitEdit *edit = new ExitEdit(QStringLiteral("-300"), &window);
    QWidget *other = new QLineEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("Start"), &window);
    QWidget elsewhere;
};

using Action = std::function<void(Form &)>;

struct Sequence {
    std::string name;
    std::vector<Action> actions;
    std::vector<std::string> heard;
};

// Failures name the sequence instead of dumping its bytes.
void PrintTo(const Sequence &sequence, std::ostream *out)
{
    *out << sequence.name;
}

class ExitEditSequence : public ::testing::TestWithParam<Sequence>
{
protected:
    void SetUp() override
    {
        form.window.show();
        form.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(form.edit->hasFocus());
        QObject::connect(form.edit, &ExitEdit::exited, [this] { heard.push_back("exited"); });
        QObject::connect(form.button, &QPushButton::clicked,
                         [this] { heard.push_back("clicked"); });
    }

    // Outlives the form, whose teardown moves the focus.
    std::vector<std::string> heard;
    Form form;
};

Action Type(const char *keys)
{
    return [keys](Form &f) { QTest::keyClicks(f.edit, QString::fromUtf8(keys)); };
}

Action Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key, modifiers](Form &f) { QTest::keyClick(f.edit, key, modifiers); };
}

template <class Widget> Action ExpectFocusOn(Widget *Form::*target)
{
    return [target](Form &f) { EXPECT_TRUE((f.*target)->hasFocus()); };
}

Action ClickOn(QWidget *Form::*target)
{
    return [target](Form &f) { QTest::mouseClick(f.*target, Qt::LeftButton); };
}

void ClickButton(Form &f)
{
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_TRUE(f.button->hasFocus());
}

void Deactivate(Form &f)
{
    ActivateOtherWindow(f.window, f.elsewhere);
}

void Reactivate(Form &f)
{
    ReactivateWindow(f.window, *f.edit);
}

void OpenAndClosePopup(Form &f)
{
    OpenAndClosePopupOver(f.window, *f.edit);
}

const std::vector<std::string> exitOnly{"exited"};

const Sequence sequences[] = {
    {"TabUnchanged", {Press(Qt::Key_Tab), ExpectFocusOn(&Form::other)}, exitOnly},
    {"TabAfterTyping", {Type("5"), Press(Qt::Key_Tab), ExpectFocusOn(&Form::other)}, exitOnly},
    // Backwards from the first control wraps round to the last, the button.
    {"Backtab", {Press(Qt::Key_Tab, Qt::ShiftModifier), ExpectFocusOn(&Form::button)}, exitOnly},
    {"ClickOnEdit", {ClickOn(&Form::other), ExpectFocusOn(&Form::other)}, exitOnly},
    {"ClickOnButtonUnchanged", {ClickButton}, {"exited", "clicked"}},
    {"ClickOnButtonAfterTyping", {Type("5"), ClickButton}, {"exited", "clicked"}},
    {"ReturnIsNoExit", {Type("5"), Press(Qt::Key_Return)}, {}},
    {"DeactivationIsNoExit", {Deactivate}, {}},
    {"PopupIsNoExit", {OpenAndClosePopup}, {}},
    {"TabAfterReactivation", {Deactivate, Reactivate, Press(Qt::Key_Tab)}, exitOnly},
};

TEST_P(ExitEditSequence, ReportsExitsInOrder)
{
    for (const Action &action : GetParam().actions)
        action(form);
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Recorded, ExitEditSequence, ::testing::ValuesIn(sequences),
                         [](const auto &info) { return info.param.name; });

} // namespace
