#pragma once
// An extended value's fields (core/ExtendedFields.h) read from either
// representation, SoftExtended and the x87 unit's long double, and made into
// it; and as source code that gives the value back.

#include "core/Extended.h"
#include "core/ExtendedFields.h"
#include "support/ValueCode.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

inline bool IsNaN(const ExtendedFields &fields)
{
    return fields.biasedExponent == 0x7FFF && (fields.significand << 1) != 0;
}

inline ExtendedFields FieldsOf(SoftExtended x)
{
    return {x.SignExponent() >> 15 != 0, static_cast<uint16_t>(x.SignExponent() & 0x7FFF),
            x.Significand()};
}

template <typename X> X FromFields(const ExtendedFields &fields);

template <> inline SoftExtended FromFields<SoftExtended>(const ExtendedFields &fields)
{
    return SoftExtended::FromParts(fields.negative, fields.biasedExponent, fields.significand);
}

#ifdef QUILLMERE_X87_LONG_DOUBLE
// From the register's memory image: the significand, then sign and exponent.
inline ExtendedFields FieldsOf(long double x)
{
    ExtendedFields fields;
    uint16_t signExponent;
    std::memcpy(&fields.significand, &x, sizeof fields.significand);
    std::memcpy(&signExponent, reinterpret_cast<const char *>(&x) + 8, sizeof signExponent);
    fields.negative = signExponent >> 15 != 0;
    fields.biasedExponent = signExponent & 0x7FFF;
    return fields;
}

template <> inline long double FromFields<long double>(const ExtendedFields &fields)
{
    return extended::X87FromParts(fields.negative, fields.biasedExponent, fields.significand);
}
#endif

// "ExtendedFromParts(true, 0x3fff, 0x8000000000000000)", to paste into a test.
inline std::string ExtendedCode(const ExtendedFields &fields)
{
    return "ExtendedFromParts(" + FieldArguments(fields) + ")";
}

// What a checked operation gave: a value's fields or a fault.
struct CheckedOutcome {
    std::optional<FloatFault> fault;
    ExtendedFields bits{};
    bool operator==(const CheckedOutcome &) const = default;
};

template <typename Operation> CheckedOutcome OutcomeOf(Operation operation)
{
    try {
        return {std::nullopt, operation()};
    } catch (const FloatError &error) {
        return {error.fault(), {}};
    }
}

// The fault's text or the value as code.
inline std::string OutcomeCode(const CheckedOutcome &outcome)
{
    return outcome.fault ? FloatError(*outcome.fault).what() : ExtendedCode(outcome.bits);
}
