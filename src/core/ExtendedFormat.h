#pragma once
// The 80-bit extended format, in one place: its constants, a value's fields,
// the one rounding to nearest with ties to even that every rounding in the
// core goes through, and the conversions between the fields and the double,
// the x87 unit's long double and SoftExtended.
//
// A value is one sign bit, a 15-bit exponent biased by 16383 and a 64-bit
// significand whose integer bit is explicit; the x87 unit stores the sign and
// the exponent as one 16-bit word above the significand.

#include <bit>
#include <cassert>
#include <cfloat>
#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
#define QUILLMERE_X87_LONG_DOUBLE 1
#endif

class SoftExtended;

inline constexpr int32_t kExtendedExponentBias = 16383;
// The exponent field; all ones for infinities and NaNs.
inline constexpr uint16_t kExtendedExponentMask = 0x7FFF;
// Of the word that holds the sign and the exponent.
inline constexpr uint16_t kExtendedSignBit = 0x8000;
inline constexpr uint64_t kExtendedIntegerBit = uint64_t(1) << 63;
// Set in a quiet NaN, clear in a signalling one.
inline constexpr uint64_t kExtendedQuietBit = kExtendedIntegerBit >> 1;

inline constexpr int kDoubleFractionBits = 52;
inline constexpr int32_t kDoubleExponentBias = 1023;
// The double's exponent field; all ones for infinities and NaNs.
inline constexpr uint32_t kDoubleExponentMask = 0x7FF;

struct ExtendedFields {
    bool negative = false;
    // 16383 for values in [1, 2); 0 for zero and denormals, 0x7FFF for
    // infinities and NaNs.
    uint16_t biasedExponent = 0;
    // With its leading bit explicit, as the format stores it.
    uint64_t significand = 0;

    friend bool operator==(const ExtendedFields &, const ExtendedFields &) = default;
};

// What the x87 unit gives for an invalid operation.
inline constexpr ExtendedFields kExtendedDefaultNaN{true, kExtendedExponentMask,
                                                    kExtendedIntegerBit | kExtendedQuietBit};

// A value as the x87 unit stores it, and SoftExtended holds it: the sign and
// the exponent in one word, and the significand.
struct ExtendedEncoding {
    uint16_t signExponent;
    uint64_t significand;
};

constexpr ExtendedEncoding EncodingOf(const ExtendedFields &fields)
{
    return {uint16_t((fields.negative ? kExtendedSignBit : 0) | fields.biasedExponent),
            fields.significand};
}

constexpr ExtendedFields FieldsOfEncoding(ExtendedEncoding encoding)
{
    return {(encoding.signExponent & kExtendedSignBit) != 0,
            uint16_t(encoding.signExponent & kExtendedExponentMask), encoding.significand};
}

constexpr bool IsNaN(const ExtendedFields &fields)
{
    return fields.biasedExponent == kExtendedExponentMask && (fields.significand << 1) != 0;
}

// x / 2^droppedBits rounded to the nearest integer, a tie to the even one:
// a wide significand rounded to the bits it keeps. The kept bits must fit a
// word; when they fill it and are all ones, rounding up wraps them to 0, and
// the caller takes the carry into the exponent.
[[gnu::always_inline]] constexpr uint64_t RoundToNearestEven(unsigned __int128 x, int droppedBits)
{
    assert(droppedBits >= 1 && droppedBits <= 64 && (x >> droppedBits >> 64) == 0);
    // Word by word: a 128-bit shift costs more, even of a high word known to be 0.
    const uint64_t high = uint64_t(x >> 64);
    const uint64_t low = uint64_t(x);
    const bool whole = droppedBits == 64;
    const uint64_t kept = whole ? high : high << (64 - droppedBits) | low >> droppedBits;
    const uint64_t dropped = whole ? low : low & ((uint64_t(1) << droppedBits) - 1);
    const uint64_t half = uint64_t(1) << (droppedBits - 1);
    // Above half, or half with an odd last bit.
    return kept + (dropped > half - (kept & 1));
}

// A double's value, exactly (every double is an extended value); a NaN made
// quiet, as the x87 unit loads it. Encoded, as SoftExtended takes it on every
// operation with a double: through the fields it would cost that more.
constexpr ExtendedEncoding EncodingOfDouble(double value)
{
    constexpr int kShift = 63 - kDoubleFractionBits; // from the fraction's top to bit 63
    constexpr int32_t kRebias = kExtendedExponentBias - kDoubleExponentBias;
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint16_t sign = uint16_t(bits >> 63 << 15);
    const uint32_t exponent = uint32_t(bits >> kDoubleFractionBits) & kDoubleExponentMask;
    const uint64_t fraction = bits & ((uint64_t(1) << kDoubleFractionBits) - 1);
    if (__builtin_expect(exponent - 1 < kDoubleExponentMask - 1, 1))
        return {uint16_t(sign | (exponent + kRebias)),
                (fraction | uint64_t(1) << kDoubleFractionBits) << kShift};
    if (exponent == kDoubleExponentMask)
        return {uint16_t(sign | kExtendedExponentMask),
                kExtendedIntegerBit | (fraction == 0 ? 0 : kExtendedQuietBit | fraction << kShift)};
    if (fraction == 0)
        return {sign, 0};
    // A denormal double, fraction × 2^-1074, is a normal extended value.
    const int shift = std::countl_zero(fraction);
    return {uint16_t(sign | (kExtendedExponentBias + 63 - 1074 - shift)), fraction << shift};
}

constexpr ExtendedFields FieldsOfDouble(double value)
{
    return FieldsOfEncoding(EncodingOfDouble(value));
}

#ifdef QUILLMERE_X87_LONG_DOUBLE
// The x87 register format as stored in memory, padded to 16 bytes.
struct X87Encoding {
    uint64_t significand;
    uint16_t signExponent;
    unsigned char padding[6];
};
static_assert(sizeof(X87Encoding) == sizeof(long double));
#endif

// The value of the fields in one of the two representations: SoftExtended,
// or the x87 unit's long double where there is one. Exact, for constants that
// must be right to the last bit.
template <typename X> constexpr X FromFields(const ExtendedFields &fields)
{
#ifdef QUILLMERE_X87_LONG_DOUBLE
    if constexpr (std::is_same_v<X, long double>)
        return std::bit_cast<long double>(
            X87Encoding{fields.significand, EncodingOf(fields).signExponent, {}});
    else
#endif
    {
        static_assert(std::is_same_v<X, SoftExtended>);
        return X(EncodingOf(fields));
    }
}

template <typename X> constexpr ExtendedFields FieldsOf(X x)
{
#ifdef QUILLMERE_X87_LONG_DOUBLE
    if constexpr (std::is_same_v<X, long double>) {
        const X87Encoding encoding = std::bit_cast<X87Encoding>(x);
        return FieldsOfEncoding({encoding.signExponent, encoding.significand});
    } else
#endif
    {
        static_assert(std::is_same_v<X, SoftExtended>);
        return FieldsOfEncoding({x.signExponent_, x.significand_});
    }
}
