/*
 * Gives the panel's boxes spoken names, the sixteen weight boxes by row and column. The controls
 * must have been created already, since their pointers are used unchecked.
 */
#include "PanelAccessibility.h"

#include "ControlPanel.h"

namespace
{

void NameWeightBoxes(TControl_Panel &panel)
{
    // The first arg fills both %1 places, so box (2, 3) reads "Weight m23, row 2, column 3".
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            panel.WeightSpinEdit(i, j)->setAccessibleName(
                QString("Weight m%1%2, row %1, column %2").arg(i).arg(j));
}

} // namespace

void DescribeForScreenReaders(TControl_Panel &panel)
{
    panel.SpinEditAlfa->setAccessibleName("Horizontal angle");
    panel.SpinEditBeta->setAccessibleName("Vertical angle");
    panel.EditX1->setAccessibleName("Left edge");
    panel.EditX2->setAccessibleName("Right edge");
    panel.EditY1->setAccessibleName("Bottom edge");
    panel.EditY2->setAccessibleName("Top edge");
    NameWeightBoxes(panel);
    // The buttons are named by their captions already.
    panel.StaticText4->setBuddy(panel.SpinEditAlfa);
    panel.StaticText5->setBuddy(panel.SpinEditBeta);
    panel.StaticText15->setBuddy(panel.EditX1);
    panel.StaticText16->setBuddy(panel.EditY1);
}
