#include "e2e/support/ScreenPixels.h"

QRgb Rgb(QRgb colour)
{
    return colour & 0xFFFFFFu;
}

QString Hex(QRgb colour)
{
    return QString("#%1").arg(Rgb(colour), 6, 16, QChar('0'));
}

QString Differences(const QImage &seen, const QImage &expected)
{
    if (seen.size() != expected.size())
        return "nothing could be read from the screen";
    int count = 0;
    QString first;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb a = Rgb(seen.pixel(x, y)), b = Rgb(expected.pixel(x, y));
            if (a != b && count++ == 0)
                first =
                    QString("(%1, %2) shows %3 instead of %4").arg(x).arg(y).arg(Hex(a), Hex(b));
        }
    return count == 0 ? QString()
                      : QString("%1 of %2 pixels differ, first %3")
                            .arg(count)
                            .arg(seen.width() * seen.height())
                            .arg(first);
}

int CountColour(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Rgb(image.pixel(x, y)) == Rgb(colour);
    return count;
}
