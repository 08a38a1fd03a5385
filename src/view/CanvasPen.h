#pragma once
// The canvas pen: solid, 2 pixels wide, never antialiased, square ends,
// clipped to the bitmap. It covers exactly the pixels Qt's raster engine
// covers for such a pen (QPainter with a QPen of width 2 and square caps,
// drawing into an image of the bitmap's size) in Qt's x86 build, computed
// here in the engine's own steps, so that no painter and no mask are needed.
// Built without fused multiply-adds, as the whole program is, these steps
// give the same pixels on every platform; Qt's own build may fuse them (GCC
// does by default on arm64), and its painter's pixels then differ there.

#include "core/Colour.h"
#include "core/Geometry.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>

// A rectangle of pixels that grows to hold what is added to it; empty at first.
class PixelArea
{
public:
    void Add(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        left_ = std::min(left_, left);
        top_ = std::min(top_, top);
        right_ = std::max(right_, right);
        bottom_ = std::max(bottom_, bottom);
    }
    void Add(const PixelArea &other) { Add(other.left_, other.top_, other.right_, other.bottom_); }
    bool IsEmpty() const { return left_ > right_ || top_ > bottom_; }
    QRect Rect() const
    {
        return IsEmpty() ? QRect() : QRect(QPoint(left_, top_), QPoint(right_, bottom_));
    }

private:
    int32_t left_ = INT32_MAX, top_ = INT32_MAX, right_ = INT32_MIN, bottom_ = INT32_MIN;
};

class CanvasPen
{
public:
    static constexpr int kWidth = 2;

    Colour colour;

    // Draws from one pixel to another into the 24-bit bitmap (pixels as
    // Colour.h stores them), adding the pixels it changed to the area.
    // Returns false when the line lies wholly outside the bitmap's reach.
    bool Line(QImage &bitmap, PixelPoint from, PixelPoint to, PixelArea &changed);
};
