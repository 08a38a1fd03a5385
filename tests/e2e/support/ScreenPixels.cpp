/*
 * Turns colours and picture differences into text and counts the pixels of one colour, leaving the
 * comparison and the tally to the shared picture helpers.
 */
#include "e2e/support/ScreenPixels.h"

#include "support/Pictures.h"

QString Hex(QRgb colour)
{
    // Drops the alpha byte and pads to six digits: 0xFF0000FF gives "#0000ff".
    return QString("#%1").arg(colour & 0xFFFFFFu, 6, 16, QChar('0'));
}

QString Differences(const QImage &seen, const QImage &expected)
{
    if (seen.isNull() && !expected.isNull())
        return "nothing could be read from the screen";
    const testing::AssertionResult same = SamePicture(seen, expected);
    return same ? QString() : QString::fromUtf8(same.message());
}

int CountColour(const QImage &image, QRgb colour)
{
    const ColourCounts counts = CountColours(image);
    const auto found =
        counts.find({uint8_t(qRed(colour)), uint8_t(qGreen(colour)), uint8_t(qBlue(colour))});
    return found == counts.end() ? 0 : found->second;
}
