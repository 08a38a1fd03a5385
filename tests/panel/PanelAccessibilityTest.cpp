// What a screen reader finds on the control panel, read through Qt's
// accessibility interfaces as the desktop's bridge reads them.

#include "support/NamedCases.h"
#include "support/PanelFixture.h"

#include <QAccessible>
#include <QLineEdit>

#include <ostream>
#include <string>
#include <vector>

namespace
{

// One expected row for a control. The name is compared exactly with the spoken one and also
// printed when a check fails, so the message says which control it was.
struct NamedControl {
    QWidget *widget;
    QAccessible::Role role;
    QString name;
};

class PanelAccessibilityTest : public PanelFixture
{
protected:
    // Lists eight fixed controls and then the sixteen weight boxes, 24 rows in all. The widgets
    // are borrowed from the fixture's panel, so the list must not outlive it.
    std::vector<NamedControl> Controls()
    {
        ControlPanel &p = panel();
        std::vector<NamedControl> controls = {
            {p.HorizontalAngleEdit, QAccessible::SpinBox, "Horizontal angle"},
            {p.VerticalAngleEdit, QAccessible::SpinBox, "Vertical angle"},
            {p.EditX1, QAccessible::EditableText, "Left edge"},
            {p.EditX2, QAccessible::EditableText, "Right edge"},
            {p.EditY1, QAccessible::EditableText, "Bottom edge"},
            {p.EditY2, QAccessible::EditableText, "Top edge"},
            {p.StartButton, QAccessible::Button, "Start"},
            {p.ExitButton, QAccessible::Button, "Exit"},
        };
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                controls.push_back(
                    {p.WeightSpinEdit(i, j), QAccessible::SpinBox, WeightName(i, j)});
        return controls;
    }

    // The two angle boxes and the sixteen weights, typed as SpinEdit rather than QWidget because
    // the test needs Editor().
    std::vector<SpinEdit *> SpinEdits()
    {
        std::vector<SpinEdit *> spins = {panel().HorizontalAngleEdit, panel().VerticalAngleEdit};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                spins.push_back(panel().WeightSpinEdit(i, j));
        return spins;
    }
};

// Qt caches the interface and owns it, so callers never delete it. Asking again for the same
// widget gives the same pointer, which lets the tests compare interfaces by address.
QAccessibleInterface *Accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

TEST_F(PanelAccessibilityTest, EveryControlHasTheNameAScreenReaderSpeaks)
{
    const std::vector<NamedControl> controls = Controls();
    for (const NamedControl &control : controls) {
        QAccessibleInterface *accessible = Accessible(control.widget);
        // An assertion rather than an expectation, because the next lines dereference the pointer.
        ASSERT_NE(accessible, nullptr) << control.name.toStdString();
        EXPECT_EQ(accessible->role(), control.role) << control.name.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), control.name.toStdString());
    }
    // The panel's tree holds every control, each once.
    QAccessibleInterface *window = Accessible(&panel());
    // indexOfChild answers -1 for an interface that is not a direct child, so index 0 already
    // passes.
    for (const NamedControl &control : controls)
        EXPECT_GE(window->indexOfChild(Accessible(control.widget)), 0)
            << control.name.toStdString();
}

// A caption standing beside a control labels nothing: a screen reader would
// speak the label in place of the control's name, or both.
TEST_F(PanelAccessibilityTest, NoCaptionLabelsAControl)
{
    // A QLabel that has the control as its buddy would turn up in this list.
    for (const NamedControl &control : Controls())
        EXPECT_TRUE(Accessible(control.widget)->relations(QAccessible::Label).isEmpty())
            << control.name.toStdString();
}

// The spin edit's inner line edit is no control of its own to a screen
// reader: the focus, the place and the typed text all belong to the named box.
TEST_F(PanelAccessibilityTest, ASpinEditAndItsInnerEditAreOneNamedBox)
{
    QAccessibleInterface *window = Accessible(&panel());
    for (SpinEdit *spin : SpinEdits()) {
        QAccessibleInterface *box = Accessible(spin);
        const std::string name = box->text(QAccessible::Name).toStdString();
        QLineEdit *editor = spin->Editor();
        EXPECT_EQ(box->childCount(), 0) << name;
        // childAt takes screen coordinates. The point lies over the inner edit, yet the window
        // must answer with the box around it.
        const QPoint middle = editor->mapToGlobal(editor->rect().center());
        EXPECT_EQ(window->childAt(middle.x(), middle.y()), box) << name;
        // "12x" is no whole number, so reading it back shows that the box reports the text as
        // typed and not a parsed value.
        editor->setText("12x");
        EXPECT_EQ(box->text(QAccessible::Value).toStdString(), "12x") << name;
        // The box itself must be the focus widget, not its editor. Each pass moves the focus to
        // another box, so the state is checked after a real change.
        spin->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), spin) << name;
        EXPECT_TRUE(box->state().focused) << name;
    }
}

// The picture says what it shows from the first redraw on, also while the box
// of a redraw that stopped is open.
struct PictureCase {
    std::string name;
    // The edges as typed. The top edge has no field because it follows from these three.
    const char *x1, *x2, *y1;
    int32_t alpha;
    // Whether the redraw ends in an error box, during which the description must already be
    // complete.
    bool stops;
    std::string description;
};

using named_cases::PrintTo;

const PictureCase pictureCases[] = {
    {"StoredValues", "-300", "300", "-300", 20, false,
     "Left -300, right 300, bottom -300, top 306; horizontal angle 20°, vertical angle 30°."},
    {"Fractions", "-2.5", "97.5", "0.125", 45, false,
     "Left -2.5, right 97.5, bottom 0.125, top 101.125; horizontal angle 45°, "
     "vertical angle 30°."},
    {"EqualEdges", "300", "300", "-300", 20, true,
     "Left 300, right 300, bottom -300, top -300; horizontal angle 20°, vertical angle 30°. "
     "The redraw stopped: Floating point division by zero."},
    {"TopBeyondTheDoubles", "-1e308", "1e308", "0", 20, true,
     "Left -1e+308, right 1e+308, bottom 0, top out of range; horizontal angle 20°, "
     "vertical angle 30°. The redraw stopped: Floating point overflow."},
};

class PictureDescription : public PanelAccessibilityTest,
                           public ::testing::WithParamInterface<PictureCase>
{
};

// Each row runs on a fresh fixture, which the first check of the description needs: it expects
// that nothing has been drawn yet.
TEST_P(PictureDescription, TellsTheWindowTheAnglesAndWhyARedrawStopped)
{
    const PictureCase &picture = GetParam();
    QAccessibleInterface *image = Accessible(view().Image);
    EXPECT_EQ(image->role(), QAccessible::Graphic);
    EXPECT_EQ(image->text(QAccessible::Name).toStdString(), "Picture of the surface");
    EXPECT_EQ(image->text(QAccessible::Description).toStdString(),
              "Nothing drawn yet; Start draws the surface.");

    // The vertical angle is left as it opens, so each expected text says 30°.
    panel().HorizontalAngleEdit->SetValue(picture.alpha);
    panel().EditX1->setText(picture.x1);
    panel().EditX2->setText(picture.x2);
    panel().EditY1->setText(picture.y1);
    std::string describedWhileTheBoxWasOpen;
    // Must be set before Redraw, during which the box opens. It holds references to locals of this
    // test, so it must not be called after the body ends.
    whileTheBoxIsOpen = [&] {
        describedWhileTheBoxWasOpen = image->text(QAccessible::Description).toStdString();
    };
    panel().Redraw();
    EXPECT_EQ(image->text(QAccessible::Description).toStdString(), picture.description);
    // Without a box the hook never runs and the string stays empty, so this also checks that a
    // completed redraw opened none.
    EXPECT_EQ(describedWhileTheBoxWasOpen, picture.stops ? picture.description : "");
}

// ValuesIn takes the whole array, so a row added to the table becomes a test with no change here.
INSTANTIATE_TEST_SUITE_P(Redraws, PictureDescription, ::testing::ValuesIn(pictureCases), CaseName);

} // namespace
