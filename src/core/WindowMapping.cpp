#include "core/WindowMapping.h"

#include "core/Extended.h"

double TopEdgeKeepingAspect(double x1, double x2, double y1, int32_t height, int32_t width)
{
    const Extended span = static_cast<Extended>(x2) - x1;
    const Extended scaledSpan = span * height;
    const Extended rise = Divide(scaledSpan, width);
    return Store(rise + y1);
}

void SetWindowMapping(WindowMapping &m, int32_t width, int32_t height, double x1, double x2,
                      double y1, double y2)
{
    // Each field is stored as soon as it is known, so an error keeps the earlier ones.
    m.ScaleX = Store(Divide(width, static_cast<Extended>(x2) - x1));
    m.ScaleY = Store(Divide(height, static_cast<Extended>(y2) - y1));
    // The offsets use the scales as stored, already rounded to double.
    m.OffsetX = Store(-static_cast<Extended>(x1) * m.ScaleX);
    m.OffsetY = Store(static_cast<Extended>(y2) * m.ScaleY);
}
