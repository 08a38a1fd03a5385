#pragma once
// The control panel: the program's only input. Every change of a spin edit
// and every press of "Start" rereads all parameters and redraws the scene.

#include "core/SceneParameters.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/FocusLeaveEdit.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/StaticText.h"
#include "view/Scene.h"
#include "view/ViewWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class ControlPanel : public QWidget
{
    Q_OBJECT
public:
    // Creates the view window as well, which lives as long as the panel.
    // Errors are shown in the standard error box, or by what is given.
    explicit ControlPanel(ErrorDisplay showError = ShowErrorBox);
    ~ControlPanel() override;

    StaticText *ViewingAnglesCaption = nullptr, *HorizontalAngleCaption = nullptr,
               *VerticalAngleCaption = nullptr;
    SpinEdit *HorizontalAngleEdit = nullptr, *VerticalAngleEdit = nullptr;
    StaticText *ScaleCaption = nullptr, *XCaption = nullptr, *YCaption = nullptr;
    // The world window's left, right and bottom edges, and its top edge as
    // derived from them (read only).
    FocusLeaveEdit *EditX1 = nullptr, *EditX2 = nullptr, *EditY1 = nullptr;
    QLineEdit *EditY2 = nullptr;
    QPushButton *StartButton = nullptr, *ExitButton = nullptr;
    // The weight grid's heading: the bold "m", the column numbers above it and
    // the row numbers beside it.
    StaticText *WeightsMark = nullptr, *ColumnNumbers = nullptr;
    std::array<StaticText *, 4> RowNumbers{};

    // The spin edit of weight m_ij: row i, column j of the grid.
    SpinEdit *WeightSpinEdit(int i, int j) const { return weightSpinEdits_[i][j]; }

    // Rereads every parameter, clears the picture, draws the scene and shows
    // it, or the error that stopped it: what "Start" and every change of a
    // spin edit do.
    void Redraw();
    // What the last redraw did; a redraw that ran to its end before the first.
    const RedrawOutcome &LastRedraw() const { return lastRedraw_; }
    // Shows in EditY2 the top edge derived from the three window edits: what
    // leaving one of them does.
    void ShowTopEdge();
    // Hides the view window and ends the program at once: "Exit".
    void ExitProgram();

    // What the controls hold now, as a redraw reads it.
    ParameterEntries Entries() const;

    ViewWindow &View() const { return *view_; }

private:
    void CreateControls();
    void CreateWeightGrid();
    void SetFocusOrder();
    void ConnectHandlers();
    // Makes and sets up the view window; runs once, while the panel is made.
    void CreateViewWindow();

    // Redraws, shows the picture and describes it, all but the error box.
    void ShowRedraw();

    ErrorDisplay showError_;
    std::array<std::array<SpinEdit *, 4>, 4> weightSpinEdits_{};
    std::unique_ptr<ViewWindow> view_;
    // What the picture shows since the last redraw that got as far as
    // clearing it; none before the first.
    std::optional<SceneParameters> shownScene_;
    // The world window it was drawn in; none where its top edge could not
    // be derived.
    std::optional<WorldWindow> shownWindow_;
    RedrawOutcome lastRedraw_;
};

// What a screen reader says for the weight spin edit of row i, column j:
// "Weight m21, row 2, column 1".
QString WeightName(int i, int j);
