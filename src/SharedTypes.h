#pragma once
// Plain records shared by the view and the surface.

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
