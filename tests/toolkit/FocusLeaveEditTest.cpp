// Ways the focus can go from an edit, and whether each one counts as leaving
// it, in the order the owner hears of the leaving and of a button's click.

#include "toolkit/FocusLeaveEdit.h"
#include "support/ControlOnForm.h"
#include "support/NamedCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Form = FormWith<FocusLeaveEdit>;
using Action = FormAction<Form>;

struct Sequence {
    std::string name;
    std::vector<Action> actions;
    std::vector<std::string> heard;
};

using named_cases::PrintTo;

class FocusLeaveSequence : public ::testing::TestWithParam<Sequence>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(form.Open());
        QObject::connect(form.control, &FocusLeaveEdit::focusLeft,
                         [this] { heard.push_back("focusLeft"); });
        QObject::connect(form.button, &QPushButton::clicked,
                         [this] { heard.push_back("clicked"); });
    }

    // Outlives the form, whose teardown moves the focus.
    std::vector<std::string> heard;
    Form form{QStringLiteral("-300")};
};

const std::vector<std::string> leaveOnly{"focusLeft"};

const Sequence sequences[] = {
    {"TabUnchanged", {TabTo(&Form::other)}, leaveOnly},
    {"TabAfterTyping", {Type("5"), TabTo(&Form::other)}, leaveOnly},
    // Backwards from the first control wraps round to the last, the button.
    {"Backtab", {BacktabTo(&Form::button)}, leaveOnly},
    {"ClickOnEdit", {ClickOn(&Form::other)}, leaveOnly},
    {"ClickOnButtonUnchanged", {ClickOn(&Form::button)}, {"focusLeft", "clicked"}},
    {"ClickOnButtonAfterTyping", {Type("5"), ClickOn(&Form::button)}, {"focusLeft", "clicked"}},
    {"ReturnIsNoLeaving", {Type("5"), Press(Qt::Key_Return)}, {}},
    {"DeactivationIsNoLeaving", {Deactivate}, {}},
    {"PopupIsNoLeaving", {OpenAndClosePopup}, {}},
    {"TabAfterReactivation", {Deactivate, Reactivate, Press(Qt::Key_Tab)}, leaveOnly},
};

TEST_P(FocusLeaveSequence, ReportsLeavingInOrder)
{
    for (const Action &action : GetParam().actions)
        action(form);
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Recorded, FocusLeaveSequence, ::testing::ValuesIn(sequences), CaseName);

} // namespace
