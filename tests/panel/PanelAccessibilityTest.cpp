// What a screen reader finds on the control panel, read through Qt's
// accessibility interfaces as the desktop's bridge reads them.

#include "support/PanelFixture.h"

#include <QAccessible>
#include <QLineEdit>

#include <vector>

namespace
{

struct NamedControl {
    QWidget *widget;
    QAccessible::Role role;
    QString name;
};

class PanelAccessibilityTest : public PanelFixture
{
protected:
    std::vector<NamedControl> Controls()
    {
        TControl_Panel &p = panel();
        std::vector<NamedControl> controls = {
            {p.SpinEditAlfa, QAccessible::SpinBox, "Horizontal angle"},
            {p.SpinEditBeta, QAccessible::SpinBox, "Vertical angle"},
            {p.EditX1, QAccessible::EditableText, "Left edge"},
            {p.EditX2, QAccessible::EditableText, "Right edge"},
            {p.EditY1, QAccessible::EditableText, "Bottom edge"},
            {p.EditY2, QAccessible::EditableText, "Top edge"},
            {p.Start_Button, QAccessible::Button, "Start"},
            {p.Exit_Button, QAccessible::Button, "Exit"},
        };
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                controls.push_back({p.WeightSpinEdit(i, j), QAccessible::SpinBox,
                                    QString("Weight m%1%2, row %1, column %2").arg(i).arg(j)});
        return controls;
    }

    std::vector<SpinEdit *> SpinEdits()
    {
        std::vector<SpinEdit *> spins = {panel().SpinEditAlfa, panel().SpinEditBeta};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                spins.push_back(panel().WeightSpinEdit(i, j));
        return spins;
    }
};

QAccessibleInterface *Accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

bool Relates(QAccessibleInterface *from, QAccessible::Relation relation, QAccessibleInterface *to)
{
    for (const auto &[other, kind] : from->relations(relation))
        if (other == to && (kind & relation))
            return true;
    return false;
}

TEST_F(PanelAccessibilityTest, EveryControlHasTheNameAScreenReaderSpeaks)
{
    const std::vector<NamedControl> controls = Controls();
    for (const NamedControl &control : controls) {
        QAccessibleInterface *accessible = Accessible(control.widget);
        ASSERT_NE(accessible, nullptr) << control.name.toStdString();
        EXPECT_EQ(accessible->role(), control.role) << control.name.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), control.name.toStdString());
    }
    // The panel's tree holds every control, each once.
    QAccessibleInterface *window = Accessible(&panel());
    for (const NamedControl &control : controls)
        EXPECT_GE(window->indexOfChild(Accessible(control.widget)), 0)
            << control.name.toStdString();
}

TEST_F(PanelAccessibilityTest, StaticTextsLabelTheControlsTheyName)
{
    TControl_Panel &p = panel();
    const struct {
        QLabel *label;
        QWidget *control;
    } pairs[] = {
        {p.StaticText4, p.SpinEditAlfa},
        {p.StaticText5, p.SpinEditBeta},
        {p.StaticText15, p.EditX1},
        {p.StaticText16, p.EditY1},
    };
    for (const auto &pair : pairs) {
        EXPECT_EQ(pair.label->buddy(), pair.control) << pair.label->text().toStdString();
        QAccessibleInterface *label = Accessible(pair.label), *control = Accessible(pair.control);
        EXPECT_TRUE(Relates(control, QAccessible::Label, label))
            << pair.label->text().toStdString();
        EXPECT_TRUE(Relates(label, QAccessible::Labelled, control))
            << pair.label->text().toStdString();
    }
}

// The spin edit's inner line edit is no control of its own to a screen
// reader: the focus, the place and the typed text all belong to the named box.
TEST_F(PanelAccessibilityTest, ASpinEditAndItsInnerEditAreOneNamedBox)
{
    QAccessibleInterface *window = Accessible(&panel());
    for (SpinEdit *spin : SpinEdits()) {
        QAccessibleInterface *box = Accessible(spin);
        const std::string name = box->text(QAccessible::Name).toStdString();
        QLineEdit *editor = spin->findChild<QLineEdit *>();
        EXPECT_EQ(box->childCount(), 0) << name;
        const QPoint middle = editor->mapToGlobal(editor->rect().center());
        EXPECT_EQ(window->childAt(middle.x(), middle.y()), box) << name;
        editor->setText("12x");
        EXPECT_EQ(box->text(QAccessible::Value).toStdString(), "12x") << name;
        spin->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), spin) << name;
        EXPECT_TRUE(box->state().focused) << name;
    }
}

} // namespace
