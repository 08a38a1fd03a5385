#pragma once
// What a screen reader says for the two windows: the names of the panel's
// boxes, whose captions are terse or missing (the weight grid has only row and
// column numbers), and what the view's picture shows. The captions label no
// box: Orca would speak a label in place of the box's name ("x =" for the left
// edge) or before it.

#include <QString>

class TControl_Panel;
class TDraw3D;

void DescribeForScreenReaders(TControl_Panel &panel);

// Names the view's picture, which shows nothing until the first redraw.
void NamePicture(TDraw3D &view);

// Tells after a redraw what the picture shows: the world window with its top
// edge, the two angles and, when the redraw stopped, the error text.
void DescribePicture(TDraw3D &view, double alpha, double beta, const QString &error);
