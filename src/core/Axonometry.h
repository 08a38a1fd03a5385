#pragma once
// Orthographic axonometry: two viewing angles in degrees turned into the six
// coefficients of the linear map from world (x, y, z) to the picture plane.
// The coefficients come out of a geometric construction, not a closed formula;
// its operation order and store points decide the last bits and the errors at
// angles that are multiples of 90 degrees.

#include "core/Extended.h"
#include "core/ExtendedFormat.h"
#include "core/Geometry.h"

// The image of each world axis's unit vector in the picture plane: Axo1n is the
// plane x, Axo2n the plane y of world axis n.
struct ProjectionCoefficients {
    double Axo11 = 0, Axo21 = 0, Axo12 = 0, Axo22 = 0, Axo13 = 0, Axo23 = 0;
    bool operator==(const ProjectionCoefficients &) const = default;
};

// pi and 1/180, each the exact value rounded to a 64-bit significand.
inline constexpr Extended kExtendedPi = FromFields<Extended>({false, 0x4000, 0xC90FDAA22168C235});
inline constexpr Extended kExtendedOneOver180 =
    FromFields<Extended>({false, 0x3FF7, 0xB60B60B60B60B60B});

// The angles whose sine and cosine the view set-up takes: the horizontal one
// with at most two quarter turns taken off (restored later), then both turned
// into radians, each result stored.
double ReduceHorizontalAngle(double alpha);
double DegreesToRadians(double degrees);

// q - p, the vector from p to q, each component stored.
Point3D VecDiff(const Point3D &p, const Point3D &q);
// Summed left to right in Extended, rounded once.
double Dot(const Point3D &p, const Point3D &q);
// The Extended square root of the Extended sum of squares, rounded once.
double Norm(const Point3D &p);

// Writes the coefficients in the order Axo11, Axo21, Axo12, Axo22, Axo13,
// Axo23. An error (division by zero at alpha = 0 or beta = 0, invalid operation
// at some multiples of 90 degrees) leaves the ones not yet stored untouched.
void ComputeProjectionCoefficients(ProjectionCoefficients &m, double alpha, double beta);

namespace axonometry
{
// (a * p.x + b * p.y) + c * p.z, left to right in Extended, rounded once.
inline double LinearForm(double a, double b, double c, const Point3D &p)
{
    const Extended xy = static_cast<Extended>(a) * p.x + static_cast<Extended>(b) * p.y;
    return Store(xy + static_cast<Extended>(c) * p.z);
}
} // namespace axonometry

// Inline: the scene projects every point of every polyline.
inline PlanePoint ProjectPoint(const ProjectionCoefficients &m, const Point3D &p)
{
    using axonometry::LinearForm;
    return {LinearForm(m.Axo11, m.Axo12, m.Axo13, p), LinearForm(m.Axo21, m.Axo22, m.Axo23, p)};
}
