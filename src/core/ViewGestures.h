#pragma once
// The arithmetic of exploring the patch with the mouse and the keyboard: the
// angles a drag or a key turns to, and the world window a zoom about a pixel
// or a pan moves to. The pixels are the image's; the window's mapping onto
// them is the one every redraw uses (WindowMapping.h).

#include <cstdint>
#include <optional>

// The range of the angle spin edits, into which every turn clamps.
inline constexpr int32_t kLowestAngle = 1, kHighestAngle = 89;
// A drag turns one degree per two pixels.
inline constexpr int32_t kPixelsPerDegree = 2;
// One notch of the wheel narrows or widens the window by this factor.
inline constexpr double kZoomFactorPerNotch = 1.25;

struct ViewAngles {
    int32_t Alpha = 0, Beta = 0; // horizontal and vertical, in degrees
    bool operator==(const ViewAngles &) const = default;
};

// The angles raised by so many degrees each, clamped to the spin edits' range.
ViewAngles TurnedAngles(ViewAngles from, int64_t alphaDegrees, int64_t betaDegrees);

// What a drag has moved and not yet turned, in pixels: less than a degree.
struct DragRest {
    int32_t x = 0, y = 0;
};

// The angles after a drag by (dx, dy) more pixels, whole degrees taken out of
// rest plus the move, the remainder left in rest. The patch follows the
// mouse: to the right lowers the horizontal angle, which brings the patch's
// front to the right; downwards raises the vertical one, which brings its
// front down.
ViewAngles TurnedByDrag(ViewAngles from, int32_t dx, int32_t dy, DragRest &rest);

// The left, right and bottom edges of the world window, as the edits give
// them; the top edge follows from them, keeping the image's aspect
// (TopEdgeKeepingAspect).
struct WindowEdges {
    double X1 = 0, X2 = 0, Y1 = 0;
    bool operator==(const WindowEdges &) const = default;
};

// Whether a redraw can map this window onto an image of this size: finite
// edges, a finite width, a finite top edge keeping the image's aspect
// (TopEdgeKeepingAspect), and scales and offsets that divide by no zero and overflow nothing.
bool MapsOntoImage(const WindowEdges &window, int32_t width, int32_t height);

// The window narrowed (notches > 0) or widened by kZoomFactorPerNotch per
// notch about the world point under the image point (column, row), which
// stays where it is; none when a window on the way cannot be mapped. Two
// notches at once give what one and then another give.
std::optional<WindowEdges> ZoomedWindow(const WindowEdges &window, int32_t notches, double column,
                                        double row, int32_t width, int32_t height);

// The window moved so that the picture moves by (dx, dy) image pixels, right
// and down; none when either window cannot be mapped.
std::optional<WindowEdges> PannedWindow(const WindowEdges &window, double dx, double dy,
                                        int32_t width, int32_t height);
