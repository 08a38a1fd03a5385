#pragma once
// A top-level window whose stored place and size are those of its outer
// frame, title bar and borders included, as a window manager draws it.

#include <QRect>

class QWidget;

// Shows nothing by itself. Until a window manager has framed the window, and
// with no window manager at all, the client area covers outer; once the frame
// is known the client area is sized so that the frame covers outer.
void KeepOuterGeometry(QWidget &window, const QRect &outer);
