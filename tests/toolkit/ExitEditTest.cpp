// Ways the focus can go from an edit, and whether each one counts as leaving
// it, in the order the owner hears of the exit and of a button's click.

#include "toolkit/ExitEdit.h"
#include "support/ControlOnForm.h"
#include "support/NamedCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Form = FormWith<ExitEdit>;
using Action = FormAction<Form>;

struct Sequence {
    std::string name;
    std::vector<Action> actions;
    std::vector<std::string> heard;
};

using named_cases::PrintTo;

class ExitEditSequence : public ::testing::TestWithParam<Sequence>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(form.Open());
        QObject::connect(form.control, &ExitEdit::exited, [this] { heard.push_back("exited"); });
        QObject::connect(form.button, &QPushButton::clicked,
                         [this] { heard.push_back("clicked"); });
    }

    // Outlives the form, whose teardown moves the focus.
    std::vector<std::string> heard;
    Form form{QStringLiteral("-300")};
};

const std::vector<std::string> exitOnly{"exited"};

const Sequence sequences[] = {
    {"TabUnchanged", {TabTo(&Form::other)}, exitOnly},
    {"TabAfterTyping", {Type("5"), TabTo(&Form::other)}, exitOnly},
    // Backwards from the first control wraps round to the last, the button.
    {"Backtab", {BacktabTo(&Form::button)}, exitOnly},
    {"ClickOnEdit", {ClickOn(&Form::other)}, exitOnly},
    {"ClickOnButtonUnchanged", {ClickOn(&Form::button)}, {"exited", "clicked"}},
    {"ClickOnButtonAfterTyping", {Type("5"), ClickOn(&Form::button)}, {"exited", "clicked"}},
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

INSTANTIATE_TEST_SUITE_P(Recorded, ExitEditSequence, ::testing::ValuesIn(sequences), CaseName);

} // namespace
