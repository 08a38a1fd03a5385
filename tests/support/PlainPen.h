#pragma once
// The canvas pen the plain way, the reference the program's own pen
// (view/CanvasPen.h) is held against: a line reaching further than 4096
// pixels beyond the image clipped to that margin (Qt's fixed point cannot
// take huge coordinates), then Qt's own pen, 2 pixels wide with square ends,
// never antialiased.
//
// Qt's painter is the yardstick where it is built without fused multiply-adds
// and takes its lengths from glibc, as on x86-64 Linux. Elsewhere (arm64,
// Windows) its pixels differ in places from Qt's x86 ones, which the program
// draws on every platform; there the pen's own steps stand in, which
// tests/view/PictureTest.cpp holds to the x86 pixels by a digest.

#include "core/Colour.h"
#include "core/Geometry.h"
#include "view/CanvasPen.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>

#if defined(__GLIBC__) && defined(__x86_64__)
inline constexpr bool kQtPenIsTheYardstick = true;
#else
inline constexpr bool kQtPenIsTheYardstick = false;
#endif

inline constexpr int kPlainPenWidth = 2;

// Liang-Barsky clipping of the segment a-b to the rectangle; false when no
// part of it lies inside.
inline bool ClipSegment(QPointF &a, QPointF &b, const QRectF &rect)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                         rect.bottom() - a.y()};
    double enter = 0, leave = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return false;
    const QPointF start = a;
    if (enter > 0)
        a = start + QPointF(dx, dy) * enter;
    if (leave < 1)
        b = start + QPointF(dx, dy) * leave;
    return true;
}

// The pen Qt draws the reference lines with, in a colour.
inline QPen PlainPen(QColor colour)
{
    return QPen(colour, kPlainPenWidth, Qt::SolidLine, Qt::SquareCap);
}

// One line with the painter's pen, which PlainPen made, on the image the
// painter paints (its viewport).
inline void PlainPenLine(QPainter &painter, PixelPoint fromPixel, PixelPoint toPixel)
{
    QPointF from(fromPixel.x, fromPixel.y), to(toPixel.x, toPixel.y);
    const double margin = 4096;
    const QRect image = painter.viewport();
    if (!ClipSegment(
            from, to,
            QRectF(-margin, -margin, image.width() + 2 * margin, image.height() + 2 * margin)))
        return;
    painter.drawLine(QLineF(from, to));
}

// One pen line in a colour into a 24-bit bitmap (view/Picture.h's format):
// Qt's pen where it is the yardstick, the pen's own steps elsewhere.
inline void PlainPenLine(QImage &bitmap, PixelPoint from, PixelPoint to, Colour colour)
{
    if constexpr (kQtPenIsTheYardstick) {
        QPainter painter(&bitmap);
        painter.setPen(PlainPen(QColor(colour.R, colour.G, colour.B)));
        PlainPenLine(painter, from, to);
    } else {
        CanvasPen pen;
        pen.colour = colour;
        PixelArea changed;
        pen.Line(bitmap, from, to, changed);
    }
}
