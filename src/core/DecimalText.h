#pragma once
// Text conversions of the panel, independent of the locale and of Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal text to double: leading spaces, an optional sign, digits with an
// optional full stop, an optional exponent. A text that is not a number as a
// whole yields the value of its longest valid leading part (0 when there is
// none). A value too large for a double raises the overflow error; one too
// small becomes 0 or a denormal.
double DecimalToDouble(std::string_view text);

// Fixed-point text with exactly two decimals, halves away from zero, decided on
// the exact value of the double ("306.00", "-0.13"). From 1e36 on the text
// switches to an exponent form.
std::string FormatTwoDecimals(double value);

// A spin edit's text as a signed 32-bit integer: leading spaces, an optional
// sign and digits, nothing else. Any other text, or one out of range, has no
// value.
std::optional<int32_t> ParseSpinInteger(std::string_view text);
