#pragma once
// Points of the world, of the picture plane and of the image.

#include <cstdint>

// A world point, a control-net point, a polyline point or a vector.
struct Point3D {
    double x = 0, y = 0, z = 0;
    bool operator==(const Point3D &) const = default;
};

// A point of the picture plane in world units: x to the right, y upwards.
struct PlanePoint {
    double x = 0, y = 0;
    bool operator==(const PlanePoint &) const = default;
};

// A pixel position: column from the left, row from the top.
struct PixelPoint {
    int32_t x = 0, y = 0;
    bool operator==(const PixelPoint &) const = default;
};
