#pragma once
// The encoding of an extended value as the x87 stores it, for either
// representation, and as source code that gives the value back.

#include "core/Extended.h"
#include "core/ExtendedFields.h"
#include "support/ValueCode.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

struct ExtendedBits {
    uint16_t signExponent = 0;
    uint64_t significand = 0;

    bool operator==(const ExtendedBits &) const = default;
    bool IsNaN() const { return (signExponent & 0x7FFF) == 0x7FFF && (significand << 1) != 0; }
};

inline ExtendedBits BitsOf(SoftExtended x)
{
    return {x.SignExponent(), x.Significand()};
}

template <typename X> X FromBits(ExtendedBits bits);

template <> inline SoftExtended FromBits<SoftExtended>(ExtendedBits bits)
{
    return SoftExtended::FromParts(bits.signExponent >> 15, bits.signExponent & 0x7FFF,
                                   bits.significand);
}

#ifdef QUILLMERE_X87_LONG_DOUBLE
inline ExtendedBits BitsOf(long double x)
{
    ExtendedBits bits;
    std::memcpy(&bits.significand, &x, sizeof bits.significand);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char *>(&x) + 8,
                sizeof bits.signExponent);
    return bits;
}

template <> inline long double FromBits<long double>(ExtendedBits bits)
{
    return extended::X87FromParts(bits.signExponent >> 15, bits.signExponent & 0x7FFF,
                                  bits.significand);
}
#endif

inline ExtendedFields FieldsOf(ExtendedBits bits)
{
    return {bits.signExponent >> 15 != 0, static_cast<uint16_t>(bits.signExponent & 0x7FFF),
            bits.significand};
}

// "ExtendedFromParts(true, 0x3fff, 0x8000000000000000)", to paste into a test.
inline std::string ExtendedCode(ExtendedBits bits)
{
    return "ExtendedFromParts(" + FieldArguments(FieldsOf(bits)) + ")";
}
