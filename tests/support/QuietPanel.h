#pragma once
// Filling the panel's controls as a user might have left them, without the
// redraw that every change of a spin edit starts: the caller redraws when it
// is ready.

#include "panel/ControlPanel.h"

#include <QSignalBlocker>
#include <QString>

#include <array>

using WeightTexts = std::array<std::array<QString, 4>, 4>;

inline WeightTexts AsTexts(const decltype(ParameterEntries::Weights) &weights)
{
    WeightTexts texts;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            texts[i][j] = QString::number(weights[i][j]);
    return texts;
}

// The texts of the window edits and of the spin edits, by default the
// panel's stored entries (core/SceneParameters.h). A spin edit's text need not
// be a number, nor lie in its range.
struct PanelEntries {
    QString x1 = QString::fromStdString(ParameterEntries{}.X1);
    QString x2 = QString::fromStdString(ParameterEntries{}.X2);
    QString y1 = QString::fromStdString(ParameterEntries{}.Y1);
    QString alpha = QString::number(ParameterEntries{}.Alpha);
    QString beta = QString::number(ParameterEntries{}.Beta);
    WeightTexts weights = AsTexts(ParameterEntries{}.Weights);
};

// The texts a user types for the entries.
inline PanelEntries AsTexts(const ParameterEntries &entries)
{
    return {.x1 = QString::fromStdString(entries.X1),
            .x2 = QString::fromStdString(entries.X2),
            .y1 = QString::fromStdString(entries.Y1),
            .alpha = QString::number(entries.Alpha),
            .beta = QString::number(entries.Beta),
            .weights = AsTexts(entries.Weights)};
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
