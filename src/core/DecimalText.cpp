#include "core/DecimalText.h"

#include "core/Extended.h"
#include "core/NearestDouble.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipDigits(std::string_view text, size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

size_t SkipSpaces(std::string_view text, size_t i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

size_t SkipSign(std::string_view text, size_t i)
{
    return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

// The end of the exponent that starts at i, or i when there is no complete one.
size_t ExponentEnd(std::string_view text, size_t i)
{
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E'))
        return i;
    const size_t digits = SkipSign(text, i + 1);
    const size_t end = SkipDigits(text, digits);
    return end > digits ? end : i;
}

// The value of an exponent's text (an optional sign, then digits), held
// within ±10^15: far beyond the double range, and still exact in a sum with
// the place of any digit of a text in memory.
int64_t SaturatedExponent(std::string_view exponent)
{
    constexpr int64_t kLimit = 1'000'000'000'000'000;
    const size_t digits = SkipSign(exponent, 0);
    int64_t magnitude = 0;
    for (size_t i = digits; i < exponent.size() && magnitude < kLimit; ++i)
        magnitude = magnitude * 10 + (exponent[i] - '0');
    magnitude = std::min(magnitude, kLimit);
    return digits > 0 && exponent[0] == '-' ? -magnitude : magnitude;
}

// The power of ten of the leading nonzero digit of an unsigned number text
// whose digits are not all zero: 2 for "123", -2 for "0.05", 1 for "0.05e3".
int64_t LeadingPowerOfTen(std::string_view number)
{
    const size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
    const std::string_view significand = number.substr(0, exponentAt);
    const size_t point = std::min(significand.find('.'), significand.size());
    const size_t leading = significand.find_first_of("123456789");
    assert(leading != std::string_view::npos);
    const int64_t power =
        leading < point ? int64_t(point - leading) - 1 : -int64_t(leading - point);
    return power + SaturatedExponent(number.substr(std::min(exponentAt + 1, number.size())));
}

std::string Digits(unsigned __int128 n)
{
    std::string text;
    do {
        text.insert(text.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n != 0);
    return text;
}

// |value| × 100 rounded half away from zero, exact for |value| < 2^120: the
// digit after the second decimal decides, taken from the exact double.
unsigned __int128 RoundedHundredths(double magnitude)
{
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<unsigned __int128>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    if (shift >= 0)
        return (mantissa << shift) * 100;
    if (shift <= -100)
        return 0;
    const unsigned __int128 thousandths = (mantissa * 1000) >> -shift;
    return thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
}

// "1.02000000000000E+300": fifteen significant digits, correctly rounded.
// std::to_chars, unlike printf, never reads the locale.
std::string ExponentForm(double value)
{
    char text[32];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    std::string form(text, result.ptr);
    form[form.find('e')] = 'E';
    return form;
}

// std::from_chars where the standard library has it for double; libc++ 19,
// the web build's, has not.
std::errc ReadNumber(std::string_view number, double &value)
{
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
    return NearestDouble(number, value);
#else
    return std::from_chars(number.data(), number.data() + number.size(), value).ec;
#endif
}

} // namespace

double DecimalToDouble(std::string_view text)
{
    const size_t start = SkipSpaces(text, 0);
    const size_t integerStart = SkipSign(text, start);
    const size_t integerEnd = SkipDigits(text, integerStart);
    size_t end = integerEnd;
    bool hasDigits = integerEnd > integerStart;
    if (end < text.size() && text[end] == '.') {
        const size_t fractionEnd = SkipDigits(text, end + 1);
        hasDigits = hasDigits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigits)
        return 0.0;
    end = ExponentEnd(text, end);

    // The reading rounds correctly and never reads the locale; it takes a
    // minus sign but no plus sign. Out of range it leaves the value alone and
    // says no more: a text that rounds beyond the largest double overflows,
    // one that rounds to zero is a zero of its own sign.
    const bool negative = text[start] == '-';
    double value = 0;
    const char *first = text.data() + (negative ? start : integerStart);
    if (ReadNumber(std::string_view(first, text.data() + end), value) !=
        std::errc::result_out_of_range)
        return value;
    if (LeadingPowerOfTen(text.substr(integerStart, end - integerStart)) >= 0)
        RaiseFloatError(FloatFault::Overflow);
    return negative ? -0.0 : 0.0;
}

std::string FormatTwoDecimals(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e36)
        return ExponentForm(value);
    const unsigned __int128 hundredths = RoundedHundredths(magnitude);
    std::string fraction = Digits(hundredths % 100);
    if (fraction.size() < 2)
        fraction.insert(fraction.begin(), '0');
    const bool negative = value < 0 && hundredths != 0;
    return (negative ? "-" : "") + Digits(hundredths / 100) + "." + fraction;
}

std::optional<int32_t> ParseSpinInteger(std::string_view text)
{
    const size_t signAt = SkipSpaces(text, 0);
    const size_t digitsAt = SkipSign(text, signAt);
    if (digitsAt == text.size() || SkipDigits(text, digitsAt) != text.size())
        return std::nullopt;
    const bool negative = digitsAt > signAt && text[signAt] == '-';
    int64_t magnitude = 0;
    for (size_t i = digitsAt; i < text.size(); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string ShortestDecimal(double value)
{
    // The standard library's shortest form (no C library conversion), whose
    // fixed and exponent forms both read back through DecimalToDouble.
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}
