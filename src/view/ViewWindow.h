#pragma once
// The view window: it owns the picture every scene is drawn into and shows
// it, converted for the screen where it changed (paint events only copy),
// and tells a screen reader what it shows.

#include "toolkit/BevelPanel.h"
#include "toolkit/ImageView.h"
#include "toolkit/PictureActions.h"
#include "view/Picture.h"
#include "view/PictureGestures.h"
#include "view/Scene.h"

#include <QWidget>

#include <optional>

class ViewWindow : public QWidget
{
    Q_OBJECT
public:
    // The picture white, its pen 2 pixels wide, nothing drawn yet; the
    // title, size and place are the set-up's.
    ViewWindow();

    BevelPanel *Frame = nullptr; // the raised edge around the image
    ImageView *Image = nullptr;
    PictureActions *Actions = nullptr;   // copying and saving the picture
    PictureGestures *Gestures = nullptr; // turning, panning, zooming with the mouse

    ::Picture &Picture() { return picture_; }
    const ::Picture &Picture() const { return picture_; }

    // Shows what a redraw into the picture did: brings it onto the screen,
    // before returning where the redraw ran to its end, at the next handling
    // of events where it stopped after the pen had drawn (which marks the
    // image for repainting); then describes the picture, with why the redraw
    // stopped.
    void ShowRedraw(const RedrawOutcome &outcome);

    // Brings what changed in the picture onto the screen before returning:
    // the repaint that ends a whole redraw.
    void ShowPictureNow();
    // The same at the next handling of events: where a redraw that stopped
    // had drawn with the pen, which marks the image for repainting.
    void ShowPictureSoon();

signals:
    // The keys of the view: Right and Left raise and lower the horizontal
    // angle by a degree, Up and Down the vertical one; + and - zoom about the
    // picture's centre by a notch; Home restores the stored view.
    void angleStepRequested(int alphaDegrees, int betaDegrees);
    void zoomAboutCentreRequested(int notches);
    void restoreViewRequested();

protected:
    void showEvent(QShowEvent *event) override;
    // Parts of the window uncovered on the screen show the picture as it is
    // now, also where no repaint brought it there yet.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The keys' actions, in the picture's context menu too.
    void CreateKeyActions();

    // Converts what changed since the last time; returns that part.
    QRect ConvertChanges();
    void Describe(const QString &error);

    ::Picture picture_;
    // What the picture shows since the last redraw that got as far as
    // clearing it; none before the first.
    std::optional<SceneParameters> shownScene_;
    // The world window it was drawn in; none where its top edge could not
    // be derived.
    std::optional<WorldWindow> shownWindow_;
};
