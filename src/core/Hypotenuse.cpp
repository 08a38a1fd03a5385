/*
 * Settles non-finite input first, then orders the magnitudes; a shorter side negligible beside the
 * longer is just added, and other pairs go through CorrectedRoot, scaled by 2^600 either way when
 * squares could leave the double range.
 */
#include "core/Hypotenuse.h"

#include <cmath>
#include <limits>

namespace
{

constexpr double kScale = 0x1p-600, kLarge = 0x1p+511, kTiny = 0x1p-511, kEpsilon = 0x1p-54;

// For longer >= shorter >= 0 whose squares and difference's square stay
// within the double range.
double CorrectedRoot(double longer, double shorter)
{
    double h = std::sqrt(longer * longer + shorter * shorter);
    double t1, t2;
    if (h <= 2.0 * shorter) {
        const double delta = h - shorter;
        t1 = longer * (2.0 * delta - longer);
        t2 = (delta - 2.0 * (longer - shorter)) * delta;
    } else {
        const double delta = h - longer;
        t1 = 2.0 * delta * (longer - 2.0 * shorter);
        t2 = (4.0 * delta - shorter) * shorter + delta * delta;
    }
    // In both branches t1 + t2 equals h² - longer² - shorter², so this is one Newton step.
    h -= (t1 + t2) / (2.0 * h);
    return h;
}

} // namespace

double Hypotenuse(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        // Tested before NaN: an infinity paired with a NaN gives infinity.
        if (std::isinf(x) || std::isinf(y))
            return std::numeric_limits<double>::infinity();
        return x + y;
    }
    x = std::fabs(x);
    y = std::fabs(y);
    const double longer = x < y ? y : x, shorter = x < y ? x : y;
    if (longer > kLarge) {
        if (shorter <= longer * kEpsilon)
            return longer + shorter;
        return CorrectedRoot(longer * kScale, shorter * kScale) / kScale;
    }
    if (shorter < kTiny) {
        // Dividing shorter avoids the underflow longer * kEpsilon could suffer here; two zeros
        // also return at this point.
        if (longer >= shorter / kEpsilon)
            return longer + shorter;
        return CorrectedRoot(longer / kScale, shorter / kScale) * kScale;
    }
    if (shorter <= longer * kEpsilon)
        return longer + shorter;
    return CorrectedRoot(longer, shorter);
}
