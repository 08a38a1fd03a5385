#include "core/ViewGestures.h"

#include "core/Extended.h"
#include "core/WindowMapping.h"

#include <algorithm>
#include <cmath>

namespace
{

int32_t ClampAngle(int64_t degrees)
{
    return static_cast<int32_t>(std::clamp<int64_t>(degrees, kLowestAngle, kHighestAngle));
}

// Whole degrees of a drag, towards zero; the rest stays in pixels.
int32_t TakeDegrees(int32_t &pixels)
{
    const int32_t degrees = pixels / kPixelsPerDegree;
    pixels -= degrees * kPixelsPerDegree;
    return degrees;
}

// The mapping a redraw forms of this window; throws FloatError where it
// cannot be formed.
WindowMapping MappingOf(const WindowEdges &window, int32_t width, int32_t height)
{
    const double y2 = TopEdgeKeepingAspect(window.X1, window.X2, window.Y1, height, width);
    WindowMapping mapping;
    SetWindowMapping(mapping, width, height, window.X1, window.X2, window.Y1, y2);
    // The width itself, which the mapping only divides by, must be a double.
    Store(static_cast<Extended>(window.X2) - window.X1);
    return mapping;
}

// The gesture's new window, if both it and the old one can be mapped.
template <class Move>
std::optional<WindowEdges> Moved(const WindowEdges &window, int32_t width, int32_t height,
                                 Move move)
{
    try {
        const WindowEdges moved = move(MappingOf(window, width, height));
        if (MapsOntoImage(moved, width, height))
            return moved;
    } catch (const FloatError &) {
    }
    return std::nullopt;
}

} // namespace

ViewAngles TurnedAngles(ViewAngles from, int64_t alphaDegrees, int64_t betaDegrees)
{
    return {ClampAngle(from.Alpha + alphaDegrees), ClampAngle(from.Beta + betaDegrees)};
}

ViewAngles TurnedByDrag(ViewAngles from, int32_t dx, int32_t dy, DragRest &rest)
{
    rest.x += dx;
    rest.y += dy;
    const int32_t right = TakeDegrees(rest.x);
    const int32_t down = TakeDegrees(rest.y);
    return TurnedAngles(from, -static_cast<int64_t>(right), down);
}

bool MapsOntoImage(const WindowEdges &window, int32_t width, int32_t height)
{
    if (!std::isfinite(window.X1) || !std::isfinite(window.X2) || !std::isfinite(window.Y1))
        return false;
    try {
        MappingOf(window, width, height);
        return true;
    } catch (const FloatError &) {
        return false;
    }
}

// Notch by notch, each about the same image point, so that a turn of the
// wheel ends on the same window whether its notches came one by one or
// together.
std::optional<WindowEdges> ZoomedWindow(const WindowEdges &window, int32_t notches, double column,
                                        double row, int32_t width, int32_t height)
{
    std::optional<WindowEdges> zoomed = window;
    const int64_t steps = notches < 0 ? -static_cast<int64_t>(notches) : notches;
    for (int64_t k = 0; zoomed && k < steps; ++k) {
        const WindowEdges from = *zoomed;
        zoomed = Moved(from, width, height, [&](const WindowMapping &m) {
            // The world point at the image point, by the inverse of the mapping.
            const Extended x = Divide(static_cast<Extended>(column) - m.OffsetX, m.ScaleX);
            const Extended y = Divide(static_cast<Extended>(m.OffsetY) - row, m.ScaleY);
            const Extended factor = kZoomFactorPerNotch;
            // Each edge keeps its distance from the fixed point, scaled.
            const auto scaled = [&](Extended fixed, double edge) {
                const Extended distance = static_cast<Extended>(edge) - fixed;
                return Store(fixed + (notches > 0 ? Divide(distance, factor) : distance * factor));
            };
            return WindowEdges{scaled(x, from.X1), scaled(x, from.X2), scaled(y, from.Y1)};
        });
    }
    return zoomed;
}

std::optional<WindowEdges> PannedWindow(const WindowEdges &window, double dx, double dy,
                                        int32_t width, int32_t height)
{
    return Moved(window, width, height, [&](const WindowMapping &m) {
        // The picture moving right is the window moving left; rows grow downwards.
        const Extended shiftX = Divide(static_cast<Extended>(dx), m.ScaleX);
        const Extended shiftY = Divide(static_cast<Extended>(dy), m.ScaleY);
        return WindowEdges{Store(static_cast<Extended>(window.X1) - shiftX),
                           Store(static_cast<Extended>(window.X2) - shiftX),
                           Store(static_cast<Extended>(window.Y1) + shiftY)};
    });
}
