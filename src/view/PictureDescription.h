#pragma once
// What a screen reader says of the view's picture: its name, and after each
// redraw what it shows (the world window with its top edge, the two angles)
// and, when the redraw stopped, the error text.

#include "view/ViewWindow.h"

#include <QString>

// Names the picture, which shows nothing until the first redraw.
void NamePicture(ViewWindow &view);

// Describes the picture of the redraw that has just ended; error is empty
// when it ran to its end.
void DescribePicture(ViewWindow &view, double alpha, double beta, const QString &error);
