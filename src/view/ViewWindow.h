#pragma once
// The view window: it owns the picture every scene is drawn into and shows
// it, converted for the screen where it changed; paint events only copy.

#include "toolkit/BevelPanel.h"
#include "toolkit/ImageView.h"
#include "toolkit/PictureActions.h"
#include "view/Picture.h"

#include <QWidget>

class ViewWindow : public QWidget
{
    Q_OBJECT
public:
    // The picture white, its pen 2 pixels wide; the title, size and place
    // are the set-up's.
    ViewWindow();

    BevelPanel *Frame = nullptr; // the raised edge around the image
    ImageView *Image = nullptr;
    PictureActions *Actions = nullptr; // copying and saving the picture

    ::Picture &Picture() { return picture_; }
    const ::Picture &Picture() const { return picture_; }

    // Brings what changed in the picture onto the screen before returning:
    // the repaint that ends a whole redraw.
    void ShowPictureNow();
    // The same at the next handling of events: where a redraw that stopped
    // had drawn with the pen, which marks the image for repainting.
    void ShowPictureSoon();

protected:
    void showEvent(QShowEvent *event) override;
    // Parts of the window uncovered on the screen show the picture as it is
    // now, also where no repaint brought it there yet.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Converts what changed since the last time; returns that part.
    QRect ConvertChanges();

    ::Picture picture_;
};
