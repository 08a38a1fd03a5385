/*
 * Fills the panel first, then strokes its edges, the dark pair last, so the top-right and
 * bottom-left corners it shares with the light pair end up dark.
 */
#include "toolkit/BevelPanel.h"

#include <QPainter>

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().window());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
