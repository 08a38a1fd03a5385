/*
 * Compares two pictures over an area, row by row, and stops at the first pixel that does not fit,
 * naming its place in the failure.
 */
#include "e2e/support/MovedCaption.h"

#include "support/Pictures.h"

#include <cstdlib>

namespace
{

// By how much the face's colour changes from one row to the next.
constexpr int kFaceStep = 2;

bool WithinFaceStep(QRgb a, QRgb b)
{
    // Each channel is compared by itself: 200 against 202 passes, against 203 fails, and one
    // failing channel is enough. Alpha is ignored.
    return std::abs(qRed(a) - qRed(b)) <= kFaceStep &&
           std::abs(qGreen(a) - qGreen(b)) <= kFaceStep &&
           std::abs(qBlue(a) - qBlue(b)) <= kFaceStep;
}

} // namespace

::testing::AssertionResult CaptionMoved(const QImage &seen, const QImage &other, const QRect &area,
                                        int offset)
{
    // The area must lie inside both pictures, as its coordinates go to pixel() unchecked; an empty
    // area passes.
    for (int row = area.top(); row <= area.bottom(); ++row) {
        // With the area's top at 10 and an offset of 3, row 12 maps to row 9, outside, and row 13
        // to row 10. A negative offset leaves the last rows without a source instead.
        const int from = row - offset;
        const bool fromInside = from >= area.top() && from <= area.bottom();
        for (int column = area.left(); column <= area.right(); ++column) {
            const QRgb shown = seen.pixel(column, row), own = other.pixel(column, row);
            if (!fromInside) {
                if (shown != own)
                    return ::testing::AssertionFailure()
                           << "a caption pixel at the edge of its place, column " << column
                           << ", row " << row;
                continue;
            }
            const QRgb moved = other.pixel(column, from);
            const bool untouched = shown == own && WithinFaceStep(moved, own);
            if (!untouched && !WithinFaceStep(shown, moved))
                return ::testing::AssertionFailure()
                       << "the caption is not the other's, " << offset
                       << " pixels lower: at column " << column << ", row " << row << " "
                       << testing::PrintToString(PixelColour(seen, column, row)) << " where about "
                       << testing::PrintToString(PixelColour(other, column, from))
                       << " was expected";
        }
    }
    return ::testing::AssertionSuccess();
}
