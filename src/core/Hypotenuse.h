#pragma once
// The length sqrt(x² + y²) of a vector, to the same bits on every platform.

// The steps and roundings are those of glibc's hypot where the processor has
// no fused multiply-add (x86-64): the square root of the rounded sum of
// squares, then one correction step (C. F. Borges, "An improved algorithm for
// hypot(a, b)"), with the operands scaled where a square would leave the
// double range. Its results are not always the correctly rounded ones, but
// they are those Qt's x86 raster engine works with, which the canvas pen
// follows; another C library's hypot, or glibc's with fused multiply-adds
// (arm64), differs in the last bit now and then, and that moves a pixel of a
// clipped pen line.
double Hypotenuse(double x, double y);
