#pragma once
// Two pictures of one push button whose captions are laid out some rows
// apart, as Qt 6.4 and Qt 6.8 lay them out: the button itself the same, the
// caption moved.

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

// Whether the area of the seen picture shows the other picture's caption
// offset rows lower (higher where offset is negative) on the same button.
// The button's face is a vertical gradient, by up to two levels from one row
// to the next, and its rounded corners shade the area's last row: no
// colour of a row is the face there. So no pixel is taken for the caption
// by its colour; every pixel is either the other picture's own, where moving
// the caption leaves that pixel as it was, to within the face's step, or
// the other picture's pixel offset rows higher, to within that step, as the
// caption's edges are blended into the face of their row. A pixel whose row
// offset rows higher is outside the area must be the other picture's own.
::testing::AssertionResult CaptionMoved(const QImage &seen, const QImage &other, const QRect &area,
                                        int offset);
