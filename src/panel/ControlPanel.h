#pragma once
// The control panel: the program's only input. It holds the scene, shows it
// in its controls and has it drawn in the view window: every change of a
// spin edit, every press of "Start" and every gesture of the view is a new
// scene, shown and redrawn once.

#include "core/SceneChanges.h"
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

    // The scene last set: what the controls show, but for the window's texts
    // a user has typed since, which join it when a redraw reads them. The
    // stored entries until the first change.
    const ParameterEntries &CurrentScene() const { return scene_; }
    // Makes the scene the panel's: shows it in the controls in one step, with
    // their signals held, rewriting only the boxes that do not read as it
    // already (a typed "-" or "012" stays as typed) and, where a window text
    // was rewritten, the top edge as after leaving an edit; tells of it
    // (sceneChanged); then redraws it, once, as Redraw does.
    void SetScene(const ParameterEntries &scene);

    // Rereads every parameter, clears the picture, draws the scene and shows
    // it, or the error that stopped it: what "Start" and every change of a
    // spin edit do. The controls' entries become the scene.
    void Redraw();
    // What the last redraw did; a redraw that ran to its end before the first.
    const RedrawOutcome &LastRedraw() const { return lastRedraw_; }
    // Shows in EditY2 the top edge derived from the three window edits: what
    // leaving one of them does.
    void ShowTopEdge();
    // Hides the view window and ends the program at once: "Exit".
    void ExitProgram();

    // The view's gestures, from what the controls hold now to the scene after
    // them (core/SceneChanges.h), which they write into the controls as a
    // user could have: an angle as its value's own text ("89" for a typed
    // "089"), redrawn once for both where a text changed and not at all where
    // neither did, a turn at the range's end say; a window as the new edges'
    // texts with the top edge as after leaving an edit, then a redraw, also
    // where the texts are the same; a window that could not be mapped, or
    // from edits that cannot be read, changes and redraws nothing.
    // A drag by (dx, dy) pixels, right and down: the patch follows the mouse.
    void TurnByDrag(int dx, int dy);
    void StepAngles(int alphaDegrees, int betaDegrees);
    // Notches up narrow the window about the image pixel, which stays in place.
    void ZoomAbout(int notches, QPoint pixel);
    void ZoomAboutCentre(int notches);
    // The picture moves by (dx, dy) pixels, right and down.
    void Pan(int dx, int dy);
    // The stored window, with its top edge, and angles, written as the
    // gestures write them and redrawn once, also where they are there
    // already.
    void RestoreView();

    // What the controls hold now, as a redraw reads it.
    ParameterEntries Entries() const;

    ViewWindow &View() const { return *view_; }

signals:
    // Every scene set, once shown in the controls and before its redraw.
    void sceneChanged(const ParameterEntries &scene);

private:
    void CreateControls();
    void CreateWeightGrid();
    void SetFocusOrder();
    void ConnectHandlers();
    void ConnectGestures();
    // Makes and sets up the view window; runs once, while the panel is made.
    void CreateViewWindow();

    // Shows the scene in the controls; whether a window text was rewritten.
    bool ShowInControls(const ParameterEntries &scene);
    // Makes the scene, which the controls show, the panel's, tells of it and
    // redraws it.
    void TakeScene(const ParameterEntries &scene);
    // Draws the scene, has the view show what came of it and then shows the
    // error box where the redraw stopped.
    void RedrawScene();
    // Writes a turn's angles into their boxes and takes it where a text
    // changed.
    void TurnTo(const ParameterEntries &scene);
    // Writes the angles as their values' own texts; whether a text changed.
    bool WriteAngles(const ParameterEntries &scene);
    // Writes the edges' texts and shows the top edge.
    void WriteWindow(const ParameterEntries &scene);
    // Writes and takes a zoom's or a pan's window; none changes nothing.
    void MoveWindowTo(const std::optional<ParameterEntries> &scene);
    // The size of the image the view draws into.
    ImageSize PictureSize() const;

    ErrorDisplay showError_;
    std::array<std::array<SpinEdit *, 4>, 4> weightSpinEdits_{};
    std::unique_ptr<ViewWindow> view_;
    ParameterEntries scene_;
    RedrawOutcome lastRedraw_;
    DragRest dragRest_;
};

// What a screen reader says for the weight spin edit of row i, column j:
// "Weight m21, row 2, column 1".
QString WeightName(int i, int j);
