#pragma once
// An extended value given by the fields of its format, and the one place that
// turns those fields into an `Extended`.

#include "core/Extended.h"

#include <cstdint>

struct ExtendedFields {
    bool negative = false;
    // 16383 for values in [1, 2); 0 for zero, 0x7FFF for infinities and NaNs.
    uint16_t biasedExponent = 0;
    // With its leading bit explicit, as the format stores it.
    uint64_t significand = 0;

    friend bool operator==(const ExtendedFields &, const ExtendedFields &) = default;
};

inline constexpr int kExtendedExponentBias = 16383;

inline constexpr Extended ToExtended(const ExtendedFields &fields)
{
    return ExtendedFromParts(fields.negative, fields.biasedExponent, fields.significand);
}
