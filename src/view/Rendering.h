#pragma once
// The picture of one redraw made without a screen and without widgets: a
// picture as the program's start leaves it, and one press of Start.

#include "core/SceneParameters.h"

#include <QImage>
#include <QString>

struct Rendering {
    // The 500 x 505 image as the view window would hold it.
    QImage picture;
    // The error text the window would show, full stop included; empty when
    // the redraw ran to its end.
    QString error;
};

// What the view holds after the program's start and one redraw of the
// entries: a redraw that stops keeps what it drew; one that stops while
// reading leaves the white image of the start. Needs no application object.
Rendering Render(const ParameterEntries &entries);
