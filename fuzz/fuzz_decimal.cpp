// DecimalToDouble on any text, checked against std::from_chars (another
// correctly rounding conversion), and FormatTwoDecimals of every value it yields,
// checked against the exact decimal expansion printed by the C library.

#include "FuzzCheck.h"
#include "core/DecimalText.h"
#include "core/Extended.h"
#include "support/SameBits.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct Expected {
    bool outOfRange = false; // too large, or too small for a normal double
    double value = 0;
};

// from_chars reads the same grammar except leading spaces and a plus sign, and
// it also knows words such as "inf", which here are no number (value 0).
Expected ReferenceValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '+') {
        ++i;
        if (i < text.size() && text[i] == '-')
            return {};
    }
    const size_t first = i < text.size() && text[i] == '-' ? i + 1 : i;
    if (first >= text.size() || !(IsDigit(text[first]) || text[first] == '.'))
        return {};
    Expected expected;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(),
                                              expected.value, std::chars_format::general);
    if (error == std::errc::invalid_argument)
        return {};
    expected.outOfRange = error == std::errc::result_out_of_range || std::isinf(expected.value);
    return expected;
}

void CheckConversion(std::string_view text, const Expected &expected, const double *value)
{
    if (!value) {
        Require(expected.outOfRange, "overflow raised for a text in range", text);
        return;
    }
    Require(std::isfinite(*value), "conversion not finite", text);
    if (expected.outOfRange)
        Require(std::fabs(*value) < DBL_MIN, "no overflow raised for a text out of range", text);
    else
        Require(SameBits(*value, expected.value), "value differs from from_chars", text);
}

// The magnitude with every digit of its binary fraction, so that no rounding
// of the C library's own reaches the third decimal.
std::string ExactDecimal(double magnitude)
{
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    const int digits = std::max(3, 53 - exponent);
    std::string text(size_t(digits) + 64, '\0');
    const int length = std::snprintf(text.data(), text.size(), "%.*f", digits, magnitude);
    text.resize(size_t(length));
    return text;
}

// Adds one to a string of decimal digits.
void Increment(std::string &digits)
{
    for (size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Two decimals, halves away from zero: the third decimal of the exact value
// alone decides whether to round up.
std::string ReferenceTwoDecimals(double value)
{
    const std::string exact = ExactDecimal(std::fabs(value));
    const size_t point = exact.find('.');
    std::string cents = exact.substr(0, point) + exact.substr(point + 1, 2);
    if (exact[point + 3] >= '5')
        Increment(cents);
    const bool zero = cents.find_first_not_of('0') == std::string::npos;
    const std::string sign = value < 0 && !zero ? "-" : "";
    return sign + cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
}

// "-1.23456789012345E+036": a sign for negatives, 15 significant digits and an
// exponent of at least two digits.
bool IsExponentForm(const std::string &text)
{
    size_t i = text.starts_with('-') ? 1 : 0;
    if (text.size() < i + 20 || !IsDigit(text[i]) || text[i + 1] != '.')
        return false;
    for (size_t k = i + 2; k < i + 16; ++k)
        if (!IsDigit(text[k]))
            return false;
    i += 16;
    if (text[i] != 'E' || (text[i + 1] != '+' && text[i + 1] != '-'))
        return false;
    return text.size() >= i + 4 && std::all_of(text.begin() + long(i) + 2, text.end(), IsDigit);
}

void CheckTwoDecimals(double value)
{
    const std::string text = FormatTwoDecimals(value);
    if (std::fabs(value) < 1e36) {
        Require(text == ReferenceTwoDecimals(value), "FormatTwoDecimals differs", text);
        return;
    }
    Require(IsExponentForm(text), "exponent form malformed", text);
    const double back = std::strtod(text.c_str(), nullptr);
    Require(std::fabs(back - value) <= std::fabs(value) * 1e-14, "exponent form off", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Expected expected = ReferenceValue(text);
    double value = 0;
    try {
        value = DecimalToDouble(text);
    } catch (const FloatError &error) {
        Require(error.fault() == FloatFault::Overflow, "fault other than overflow", text);
        CheckConversion(text, expected, nullptr);
        return 0;
    }
    CheckConversion(text, expected, &value);
    CheckTwoDecimals(value);
    return 0;
}
