#pragma once
// Filling the panel's controls as a user might have left them, without the
// redraw that every change of a spin edit starts: the caller redraws when it
// is ready.

#include "panel/ControlPanel.h"

#include <QSignalBlocker>
#include <QString>

#include <array>

// The texts of the window edits and of the spin edits. A spin edit's text
// need not be a number, nor lie in its range.
struct PanelEntries {
    QString x1 = "-300", x2 = "300", y1 = "-300";
    QString alpha = "20", beta = "30";
    std::array<std::array<QString, 4>, 4> weights = AllWeights("100");

    static std::array<std::array<QString, 4>, 4> AllWeights(const QString &text)
    {
        std::array<std::array<QString, 4>, 4> weights;
        for (auto &row : weights)
            row.fill(text);
        return weights;
    }
};

// The texts a user types for the entries.
inline PanelEntries AsTexts(const ParameterEntries &entries)
{
    PanelEntries texts{.x1 = QString::fromStdString(entries.X1),
                       .x2 = QString::fromStdString(entries.X2),
                       .y1 = QString::fromStdString(entries.Y1),
                       .alpha = QString::number(entries.Alpha),
                       .beta = QString::number(entries.Beta)};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            texts.weights[i][j] = QString::number(entries.Weights[i][j]);
    return texts;
}

namespace quiet_panel
{

// Laying out a text costs more than the rest of a redraw's set-up; unchanged
// ones are left alone.
inline void PutText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

inline void PutSpinText(SpinEdit *spin, const QString &text)
{
    const QSignalBlocker quiet(spin);
    PutText(spin->Editor(), text);
}

} // namespace quiet_panel

inline void EnterQuietly(ControlPanel &panel, const PanelEntries &entries)
{
    using namespace quiet_panel;
    PutText(panel.EditX1, entries.x1);
    PutText(panel.EditX2, entries.x2);
    PutText(panel.EditY1, entries.y1);
    PutSpinText(panel.HorizontalAngleEdit, entries.alpha);
    PutSpinText(panel.VerticalAngleEdit, entries.beta);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            PutSpinText(panel.WeightSpinEdit(i, j), entries.weights[i][j]);
}
