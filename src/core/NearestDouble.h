#pragma once
// Decimal text to the nearest double, ties to even, in integer arithmetic
// alone: for a standard library whose std::from_chars has no floating-point
// overloads (libc++ before 20, the web build's).

#include <string_view>
#include <system_error>

// The text is an optional minus sign, digits with an optional full stop (at
// least one digit in all) and an optional exponent: e or E, an optional sign,
// digits. As std::from_chars: std::errc{} with the value set, or
// std::errc::result_out_of_range with the value left alone when the text's
// value rounds to an infinity or to zero though a digit is not zero. A
// denormal is a value in range.
std::errc NearestDouble(std::string_view text, double &value);
