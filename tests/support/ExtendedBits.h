#pragma once
// An extended value's fields (core/ExtendedFormat.h) as source code that gives
// the value back, and what a checked operation gave, for the tests and the
// fuzzer that hold SoftExtended and the x87 unit's long double side by side.

#include "core/Extended.h"
#include "core/ExtendedFormat.h"
#include "support/ValueCode.h"

#include <optional>
#include <string>

// "FromFields<Extended>({true, 0x3fff, 0x8000000000000000})", to paste into a
// test.
inline std::string ExtendedCode(const ExtendedFields &fields)
{
    return "FromFields<Extended>(" + FieldsCode(fields) + ")";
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
