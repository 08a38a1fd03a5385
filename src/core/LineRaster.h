#pragma once
// Integer line rasteriser writing straight into the rows of a 24-bit surface.
// Pure integer arithmetic of the midpoint kind: the curves of a scene are made
// of hundreds of short segments, so each one must cost only a few adds.

#include "core/Colour.h"
#include "core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace line_raster
{

inline void PutPixel(uint8_t *row, int32_t x, Colour colour)
{
    StorePixel(row + kBytesPerPixel * static_cast<std::ptrdiff_t>(x), colour);
}

inline bool InsideTheImage(PixelPoint p, int32_t width, int32_t height)
{
    return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
}

// step is +1 downwards, -1 upwards; with p.y == toY nothing follows the start pixel.
template <class RowAt>
void DrawVertical(RowAt &rowAt, PixelPoint p, int32_t toY, int32_t step, Colour colour)
{
    for (int32_t y = p.y; y != toY;) {
        y += step;
        PutPixel(rowAt(y), p.x, colour);
    }
}

inline void DrawHorizontal(uint8_t *row, int32_t fromX, int32_t toX, Colour colour)
{
    for (int32_t x = fromX + 1; x <= toX; ++x)
        PutPixel(row, x, colour);
}

template <class RowAt>
void DrawDiagonal(RowAt &rowAt, PixelPoint p, int32_t toX, int32_t step, Colour colour)
{
    for (int32_t x = p.x + 1, y = p.y; x <= toX; ++x) {
        y += step;
        PutPixel(rowAt(y), x, colour);
    }
}

// Column-driven: the row is fetched again only when it changes. Both ends lie
// on the surface, so the differences fit 32 bits; the decision value and its
// doubled steps take 64 bits so that no surface width can overflow them.
template <class RowAt>
void DrawShallow(RowAt &rowAt, uint8_t *row, PixelPoint p, PixelPoint q, int32_t step,
                 Colour colour)
{
    const int64_t dx = q.x - p.x;
    const int64_t m = static_cast<int64_t>(step) * (q.y - p.y);
    int64_t e = 2 * m - dx;
    for (int32_t x = p.x, y = p.y; x < q.x;) {
        ++x;
        if (e > 0) {
            y += step;
            row = rowAt(y);
            e += 2 * (m - dx);
        } else {
            e += 2 * m;
        }
        PutPixel(row, x, colour);
    }
}

// Row-driven: every pixel is on a new row.
template <class RowAt>
void DrawSteep(RowAt &rowAt, PixelPoint p, PixelPoint q, int32_t step, Colour colour)
{
    const int64_t dx = q.x - p.x;
    const int64_t m = static_cast<int64_t>(step) * (q.y - p.y);
    int64_t e = 2 * dx - m;
    for (int32_t x = p.x, y = p.y; y != q.y;) {
        y += step;
        if (e > 0) {
            ++x;
            e += 2 * (dx - m);
        } else {
            e += 2 * dx;
        }
        PutPixel(rowAt(y), x, colour);
    }
}

} // namespace line_raster

// Draws the line from p to q when both lie on the width x height surface, else
// nothing at all: there is no clipping. Returns whether it drew. rowAt(y) returns the first byte of
// row y, whose pixels are kBytesPerPixel apart (Colour.h). Every pixel lies in the rectangle
// spanned by p and q, so no per-pixel bounds test is needed.
template <class RowAt>
bool RasterizeLine(RowAt &&rowAt, int32_t width, int32_t height, PixelPoint p, PixelPoint q,
                   Colour colour)
{
    using namespace line_raster;
    if (!InsideTheImage(p, width, height) || !InsideTheImage(q, width, height))
        return false;
    // Drawing from the left end makes P to Q and Q to P cover the same pixels.
    if (q.x < p.x)
        std::swap(p, q);
    const int32_t dx = q.x - p.x;
    const int32_t dy = q.y - p.y;
    uint8_t *row = rowAt(p.y);
    PutPixel(row, p.x, colour);

    if (dx == 0 && dy > 0)
        DrawVertical(rowAt, p, q.y, +1, colour);
    else if (dx == 0)
        DrawVertical(rowAt, p, q.y, -1, colour);
    else if (dy == 0)
        DrawHorizontal(row, p.x, q.x, colour);
    else if (dy == dx)
        DrawDiagonal(rowAt, p, q.x, +1, colour);
    else if (dy == -dx)
        DrawDiagonal(rowAt, p, q.x, -1, colour);
    else if (dy > 0 && dy > dx)
        DrawSteep(rowAt, p, q, +1, colour);
    else if (dy > 0)
        DrawShallow(rowAt, row, p, q, +1, colour);
    else if (-dy > dx)
        DrawSteep(rowAt, p, q, -1, colour);
    else
        DrawShallow(rowAt, row, p, q, -1, colour);
    return true;
}
