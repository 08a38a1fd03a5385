#pragma once
// An extended value given by the fields of its format, and the one place that
// turns those fields into an `Extended`.

#include "core/Extended.h"

#include <cstdint>
#include <cstring>

struct ExtendedFields {
    bool negative = false;
    // 16383 for values in [1, 2); 0 for zero, 0x7FFF for infinities and NaNs.
    uint16_t biasedExponent = 0;
    // With its leading bit explicit, as the format stores it.
    uint64_t significand = 0;

    friend bool operator==(const ExtendedFields &, const ExtendedFields &) = default;
};

inline constexpr int kExtendedExponentBias = 16383;

// The x87 layout, little-endian as every x87 is: the significand in the first
// eight bytes, then the sign and the exponent in two; the rest is padding.
inline Extended ToExtended(const ExtendedFields &fields)
{
    const uint16_t signAndExponent =
        static_cast<uint16_t>((fields.negative ? 0x8000 : 0) | fields.biasedExponent);
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &fields.significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    Extended value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
