#pragma once
// The program's own sine and cosine of a double, in radians: the exact value
// rounded to the nearest extended value (64-bit significand), ties to even,
// for every finite argument, huge ones included. The same bits on every
// platform: the evaluation is integer arithmetic only, no floating point and
// no C library.
//
// The argument is reduced by x 2/pi = 4j + quadrant + fraction with
// |fraction| <= 1/2 (Payne and Hanek: only the bits of 2/pi that matter for
// this argument), the sine or cosine of fraction pi/2 summed as a series in
// fixed point with a bound on the error, and the result rounded once the bound
// shows both ends of the interval round alike. Otherwise the evaluation runs
// again with twice the bits (Ziv), as often as needed: the exact value is
// never a rounding boundary, sin x and cos x being transcendental for x != 0.
//
// A NaN or infinite argument gives the x87's result: the quiet NaN of a NaN,
// the default NaN of an infinity.

#include "core/Extended.h"
#include "core/ExtendedFormat.h"

#include <optional>

ExtendedFields SineFields(double x);
ExtendedFields CosineFields(double x);

// One step of the evaluation for a finite |x| >= 2^-32, with `fractionWords`
// words after the point (the evaluation takes 2, then 4, 8, ...; the tables
// serve up to 16, beyond them pi is computed): the result if those words
// decide it. For tests of precisions few arguments need.
std::optional<ExtendedFields> SineFieldsIfDecided(double x, int fractionWords);
std::optional<ExtendedFields> CosineFieldsIfDecided(double x, int fractionWords);

inline Extended Sine(double x)
{
    return FromFields<Extended>(SineFields(x));
}

inline Extended Cosine(double x)
{
    return FromFields<Extended>(CosineFields(x));
}
