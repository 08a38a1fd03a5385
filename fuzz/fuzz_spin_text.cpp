// ParseSpinInteger on any text, against a plain strtoll-based reading of the
// same grammar: leading spaces, an optional sign, digits only, 32-bit range.

#include "FuzzCheck.h"
#include "core/DecimalText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<int32_t> ReferenceInteger(std::string_view text)
{
    const size_t start = std::min(text.find_first_not_of(' '), text.size());
    size_t digits = start;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    if (digits == text.size() || !std::all_of(text.begin() + long(digits), text.end(), IsDigit))
        return std::nullopt;
    // From the sign on, so that strtoll's own skipping of white space never applies.
    const std::string number(text.substr(start));
    errno = 0;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<int32_t> value = ParseSpinInteger(text);
    const std::optional<int32_t> expected = ReferenceInteger(text);
    Require(value.has_value() == expected.has_value(), "integer or not differs", text);
    if (value)
        Require(*value == *expected, "integer value differs", text);
    return 0;
}
