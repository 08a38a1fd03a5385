#pragma once
// The panel's fonts. Its layout was made for "MS Sans Serif"; where that face
// is missing, Liberation Sans stands in, set so that every caption takes the
// room the layout gives it.

#include <QFont>

// The form's font, 10 pixels: buttons, edits, spin edits, the grid's numbers.
QFont FormFont();
// The captions of the angles and the window, 15 pixels.
QFont LabelFont();
// The bold "m" heading the weight grid, 13 pixels.
QFont GridMarkFont();
