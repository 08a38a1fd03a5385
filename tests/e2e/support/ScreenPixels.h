#pragma once
// Pixels read from the screen compared with pixels drawn in the test process:
// the picture's colours and the comparisons that report how they differ.

#include <QImage>
#include <QString>

constexpr QRgb kWhite = qRgb(255, 255, 255), kRed = qRgb(200, 0, 0), kGreen = qRgb(0, 180, 0),
               kBlue = qRgb(0, 0, 200);

// The colour without the alpha byte, which the screen does not have.
QRgb Rgb(QRgb colour);

QString Hex(QRgb colour);

// Empty when equal, else how many pixels differ and the first of them.
QString Differences(const QImage &seen, const QImage &expected);

int CountColour(const QImage &image, QRgb colour);
