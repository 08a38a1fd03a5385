#pragma once
// Plain records shared by the view, the surface and the scene.

#include <cstdint>

// A world point, a control-net point, a polyline point or a vector.
struct TPoint3D {
    double x = 0, y = 0, z = 0;
    bool operator==(const TPoint3D &) const = default;
};

// A point of the picture plane in world units: x to the right, y upwards.
struct TPlanePoint {
    double x = 0, y = 0;
    bool operator==(const TPlanePoint &) const = default;
};

// A pixel position: column from the left, row from the top.
struct TPixelPoint {
    int32_t x = 0, y = 0;
    bool operator==(const TPixelPoint &) const = default;
};

// A colour as every drawing routine takes it: red, green, blue.
struct TColour {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TColour &) const = default;
};

// The canvas pen's colour value: red in the lowest byte, blue in the third.
constexpr int32_t PenColour(TColour colour)
{
    return colour.R + 256 * colour.G + 65536 * colour.B;
}
