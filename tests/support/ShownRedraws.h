#pragma once
// How many redraws the view brought onto the screen: a whole redraw repaints
// the view's image before its handler returns, one paint of the image each,
// while every other repaint waits for the events to be handled. Count once
// the view is on the screen (a window not yet exposed paints nothing), and
// handle no events while counting.

#include "support/EventCount.h"
#include "view/ViewWindow.h"

#include <QCoreApplication>

class ShownRedraws
{
public:
    // Counts from now, once what was pending has been painted.
    explicit ShownRedraws(ViewWindow &view)
    {
        QCoreApplication::processEvents();
        paints_.Watch(*view.Image);
    }

    // The redraws shown since the last call.
    int Take() { return paints_.Take(); }

private:
    EventCount paints_{QEvent::Paint};
};
