#pragma once
// The world window mapped onto the image's pixels: a scale and a shift per
// axis, with the vertical axis turned over (rows grow downwards, plane y
// upwards).

#include "core/Extended.h"

#include <cstdint>

struct WindowMapping {
    double ScaleX = 0, ScaleY = 0, OffsetX = 0, OffsetY = 0;
    bool operator==(const WindowMapping &) const = default;
};

// The top edge that gives the window the image's aspect ratio:
// Y2 := Y1 + ((X2 - X1) * height) / width, every step in Extended and rounded
// once at the end. Another order of the steps can give another double.
double TopEdgeKeepingAspect(double x1, double x2, double y1, int32_t height, int32_t width);

// Writes ScaleX, ScaleY, OffsetX, OffsetY in this order. X1 == X2 raises the
// division-by-zero error before any field changes; Y1 == Y2 raises it after
// ScaleX alone has been stored.
void SetWindowMapping(WindowMapping &m, int32_t width, int32_t height, double x1, double x2,
                      double y1, double y2);

// The pixel column of a plane x and the pixel row of a plane y, halves to the
// even neighbour, unclamped; a value beyond 32 bits raises the invalid-operation
// error. Inline: the scene maps every point of every polyline.
inline int32_t MapPixelX(const WindowMapping &m, double x)
{
    return RoundToInt32(static_cast<Extended>(m.ScaleX) * x + m.OffsetX);
}

inline int32_t MapPixelY(const WindowMapping &m, double y)
{
    return RoundToInt32(static_cast<Extended>(m.OffsetY) - static_cast<Extended>(m.ScaleY) * y);
}
