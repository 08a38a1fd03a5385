#pragma once
// How many redraws the view brought onto the screen: a whole redraw repaints
// the view's image before its handler returns, one paint of the image each,
// while every other repaint waits for the events to be handled. Count once
// the view is on the screen (a window not yet exposed paints nothing), and
// handle no events while counting.

#include "view/ViewWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <utility>

class ShownRedraws : public QObject
{
public:
    // Counts from now, once what was pending has been painted.
    explicit ShownRedraws(ViewWindow &view)
    {
        QCoreApplication::processEvents();
        view.Image->installEventFilter(this);
    }

    // The paints since the last call.
    int Take() { return std::exchange(paints_, 0); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints_ += event->type() == QEvent::Paint;
        return false;
    }

private:
    int paints_ = 0;
};
