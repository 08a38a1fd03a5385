#pragma once
// The control panel: the program's only input. Every change of a spin edit
// and every press of "Start" rereads all parameters and redraws the scene.

#include "core/SceneParameters.h"
#include "core/ViewGestures.h"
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

    // The view's gestures, set into the controls as a user could set them.
    // The angles: into their spin edits, whose change redraws, once for
    // both. The window: the new edges' shortest texts into the edits, the
    // top edge as after leaving one, then a redraw as after "Start"; a
    // window that could not be mapped is not taken, nor is one from edits
    // that cannot be read.
    // A drag by (dx, dy) pixels, right and down: the patch follows the mouse.
    void TurnByDrag(int dx, int dy);
    void StepAngles(int alphaDegrees, int betaDegrees);
    // Notches up narrow the window about the image pixel, which stays in place.
    void ZoomAbout(int notches, QPoint pixel);
    void ZoomAboutCentre(int notches);
    // The picture moves by (dx, dy) pixels, right and down.
    void Pan(int dx, int dy);
    // The stored angles and window.
    void RestoreView();

    // What the controls hold now, as a redraw reads it.
    ParameterEntries Entries() const;

    ViewWindow &View() const { return *view_; }

private:
    void CreateControls();
    void CreateWeightGrid();
    void SetFocusOrder();
    void ConnectHandlers();
    void ConnectGestures();
    // Makes and sets up the view window; runs once, while the panel is made.
    void CreateViewWindow();

    // Redraws, shows the picture and describes it, all but the error box.
    void ShowRedraw();
    // The change handler of the angle spin edits: a redraw, unless held.
    void AngleChanged();
    void SetAngles(ViewAngles angles);
    void SetWindow(const WindowEdges &window);
    void ZoomAt(int notches, double column, double row);
    std::optional<WindowEdges> ReadWindow() const;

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
    // While both angles are set: a change asks for one redraw afterwards.
    bool holdAngleRedraws_ = false;
    bool angleChangedMeanwhile_ = false;
    DragRest dragRest_;
};

// What a screen reader says for the weight spin edit of row i, column j:
// "Weight m21, row 2, column 1".
QString WeightName(int i, int j);
