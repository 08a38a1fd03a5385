#pragma once
// The canvas pen: solid, 2 pixels wide, never antialiased, square ends,
// clipped to the bitmap. It covers exactly the pixels Qt's raster engine
// covers for such a pen (QPainter with a QPen of width 2 and square caps,
// drawing into an image of the bitmap's size). On x86 they are computed here
// in the engine's own steps, so that no painter and no mask are needed: Qt is
// built without fused multiply-adds there, and the same steps give the same
// bits. Elsewhere Qt's build may fuse them (GCC does by default on arm64),
// and the pen paints through Qt into a mask whose pixels it copies.

#include "core/Colour.h"
#include "core/Geometry.h"

#include <QImage>
#include <QRect>

#if defined(__x86_64__) || defined(__i386__)
#define QUILLMERE_PEN_IN_ENGINE_STEPS 1
#else
#define QUILLMERE_PEN_IN_ENGINE_STEPS 0
#endif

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

#if !QUILLMERE_PEN_IN_ENGINE_STEPS
private:
    // Black where Qt has not painted; what it paints white is copied over in
    // the pen's colour and made black again.
    QImage mask_;
#endif
};
