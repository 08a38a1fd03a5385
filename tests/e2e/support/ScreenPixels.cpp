#include "e2e/support/ScreenPixels.h"

#include <QColorSpace>

QString Hex(QRgb colour)
{
    return QString("#%1").arg(colour & 0xFFFFFFu, 6, 16, QChar('0'));
}

QString Differences(const QImage &seen, const QImage &expected)
{
    if (seen == expected)
        return {};
    if (seen.size() != expected.size())
        return seen.isNull() ? "nothing could be read from the screen"
                             : QString("%1 x %2 pixels instead of %3 x %4")
                                   .arg(seen.width())
                                   .arg(seen.height())
                                   .arg(expected.width())
                                   .arg(expected.height());
    if (seen.format() != expected.format() || seen.colorSpace() != expected.colorSpace())
        return "pictures of different formats or colour spaces";
    int count = 0;
    QString first;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb a = seen.pixel(x, y), b = expected.pixel(x, y);
            if (a != b && count++ == 0)
                first =
                    QString("(%1, %2) shows %3 instead of %4").arg(x).arg(y).arg(Hex(a), Hex(b));
        }
    return QString("%1 of %2 pixels differ, first %3")
        .arg(count)
        .arg(seen.width() * seen.height())
        .arg(first);
}

int CountColour(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}
