#include "core/DecimalText.h"

#include "core/Extended.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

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

locale_t ClassicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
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

    const std::string number(text.substr(start, end - start));
    const double value = strtod_l(number.c_str(), nullptr, ClassicLocale());
    if (std::isinf(value))
        RaiseFloatError(FloatFault::Overflow);
    return value;
}

std::string FormatFixed2(double value)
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
