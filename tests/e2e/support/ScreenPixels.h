#pragma once
// The colours of the program's pictures as the screen shows them, and the
// shared picture comparison (support/Pictures.h) in the terms of the screen
// tests. Pictures read from the screen and those drawn in the test process
// are both QImage::Format_RGB32, whose operator== compares the colours alone,
// neither the unused alpha byte nor the padding of the rows.

#include "view/Scene.h"

#include <QImage>
#include <QString>

constexpr QRgb ScreenColour(Colour colour)
{
    return qRgb(colour.R, colour.G, colour.B);
}

// The screen's black where nothing has painted, and the scene's colours.
constexpr QRgb kBlack = qRgb(0, 0, 0), kWhite = ScreenColour(kBackground),
               kRed = ScreenColour(kNetRowColour), kGreen = ScreenColour(kNetColumnColour),
               kBlue = ScreenColour(kCurveColour);

QString Hex(QRgb colour);

// Empty when the pictures are equal, else how they differ: in size, or in
// how many pixels, and the first of them.
QString Differences(const QImage &seen, const QImage &expected);

int CountColour(const QImage &image, QRgb colour);
