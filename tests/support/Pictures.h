#pragma once
// Reading and comparing pictures. QImage's own equality compares the pixels
// (not the padding at the end of each row) and is the one comparison; a
// failure says where two pictures first differ.

#include "core/Colour.h"

#include <QImage>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <tuple>

// A colour prints as its red, green and blue values.
inline void PrintTo(const Colour &colour, std::ostream *out)
{
    *out << '(' << int(colour.R) << ", " << int(colour.G) << ", " << int(colour.B) << ')';
}

// The colour of the pixel in a column and row, whatever the picture's format.
inline Colour PixelColour(const QImage &image, int column, int row)
{
    const QRgb pixel = image.pixel(column, row);
    return {uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))};
}

struct ColourOrder {
    bool operator()(const Colour &a, const Colour &b) const
    {
        return std::tie(a.R, a.G, a.B) < std::tie(b.R, b.G, b.B);
    }
};

using ColourCounts = std::map<Colour, int, ColourOrder>;

// Every colour of the picture, with how many pixels carry it.
inline ColourCounts CountColours(const QImage &image)
{
    ColourCounts counts;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            ++counts[PixelColour(image, column, row)];
    return counts;
}

// The same pixels in the same format; otherwise the first pixel, row by row,
// where the pictures differ, and how many do.
inline testing::AssertionResult SamePicture(const QImage &actual, const QImage &expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    if (actual.size() != expected.size() || actual.format() != expected.format())
        return testing::AssertionFailure()
               << "a picture of " << actual.width() << " x " << actual.height() << " in format "
               << actual.format() << ", where one of " << expected.width() << " x "
               << expected.height() << " in format " << expected.format() << " was expected";
    int differing = 0;
    QPoint first;
    for (int row = 0; row < actual.height(); ++row) {
        for (int column = 0; column < actual.width(); ++column) {
            if (actual.pixel(column, row) == expected.pixel(column, row))
                continue;
            if (differing == 0)
                first = {column, row};
            ++differing;
        }
    }
    if (differing == 0)
        return testing::AssertionFailure()
               << "the same pixels, but another colour space or colour table";
    return testing::AssertionFailure()
           << differing << " pixels differ, the first at column " << first.x() << ", row "
           << first.y() << ": " << testing::PrintToString(PixelColour(actual, first.x(), first.y()))
           << " where " << testing::PrintToString(PixelColour(expected, first.x(), first.y()))
           << " was expected";
}
