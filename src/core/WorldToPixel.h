#pragma once
// A world point's way to its pixel: projected onto the picture plane, mapped
// onto the image and rounded, in one call for every point a scene draws.

#include "core/Axonometry.h"
#include "core/Geometry.h"
#include "core/WindowMapping.h"

#include <array>

// The pixel of the plane point: its column, then its row.
inline PixelPoint PlaneToPixel(const WindowMapping &mapping, const PlanePoint &p)
{
    PixelPoint pixel;
    pixel.x = MapPixelX(mapping, p.x);
    pixel.y = MapPixelY(mapping, p.y);
    return pixel;
}

// Projects, maps the column, maps the row; the first fault ends it.
inline PixelPoint WorldToPixel(const ProjectionCoefficients &projection,
                               const WindowMapping &mapping, const Point3D &p)
{
    return PlaneToPixel(mapping, ProjectPoint(projection, p));
}

// Both ends of a segment in the segment's own order: both projected, then x1,
// y1, x2, y2 mapped, so that of two faults the first of these steps is the
// one raised.
inline std::array<PixelPoint, 2> SegmentToPixels(const ProjectionCoefficients &projection,
                                                 const WindowMapping &mapping, const Point3D &p,
                                                 const Point3D &q)
{
    const PlanePoint planeP = ProjectPoint(projection, p);
    const PlanePoint planeQ = ProjectPoint(projection, q);
    return {PlaneToPixel(mapping, planeP), PlaneToPixel(mapping, planeQ)};
}
