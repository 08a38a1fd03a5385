#pragma once
// What the panel made in the test process tells about the program's windows,
// which are made by the same code: their titles, where a user clicks a
// control, which part of the view's image the view shows, and what it shows
// there after the same redraws.

#include "e2e/support/ProgramOnScreen.h"
#include "panel/ControlPanel.h"

#include <QImage>
#include <QLineEdit>
#include <QRect>

inline WindowTitles TitlesOf(const ControlPanel &panel, const ViewWindow &view)
{
    return {panel.windowTitle(), view.windowTitle()};
}

// In the panel's client area: the middle of the control's text field for a
// box with arrows, else its middle.
inline QPoint PlaceOf(const ControlPanel &panel, const QWidget &control)
{
    const QWidget *target = &control;
    if (const auto *field = control.findChild<QLineEdit *>())
        target = field;
    return target->mapTo(&panel, target->rect().center());
}

// In the view's client area: the bevel around the image cuts off its last
// column and row.
inline QRect VisibleImage(const ViewWindow &view)
{
    const QRect image(view.Image->mapTo(&view, QPoint(0, 0)), view.Image->size());
    return image & view.Frame->geometry();
}

// A bitmap of the view's as far as the view shows it, in the format of
// pictures read from the screen.
inline QImage ShownPart(const ViewWindow &view, const QImage &bitmap)
{
    return bitmap.copy(QRect(QPoint(0, 0), VisibleImage(view).size()))
        .convertToFormat(QImage::Format_RGB32);
}

// The view's picture after its last redraw, as far as the view shows it.
inline QImage ShownRendering(const ViewWindow &view)
{
    return ShownPart(view, view.Image->Bitmap());
}
