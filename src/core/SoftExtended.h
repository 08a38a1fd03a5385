#pragma once
// The 80-bit extended format computed in software, with the results the x87
// unit gives at 64-bit precision, rounding to nearest with ties to even and
// every exception masked: one sign bit, a 15-bit exponent biased by 16383 and a
// 64-bit significand whose integer bit is explicit. Results below 2^-16382 are
// denormals, rounded once; results beyond the range are infinities; an invalid
// operation (0/0, inf - inf, 0 × inf, inf/inf, the square root of a negative
// number) gives the x87's default NaN. A NaN operand comes back made quiet, as
// the x87 chooses it of two: a quiet one before a signalling one, then the one
// with the larger significand, then the positive one. (No NaN ever reaches a
// stored double, Store raises first; the tests still hold NaNs to the x87's
// bits.)
//
// The common case (normal operands, a normal result) is inline; zeros,
// denormals, infinities, NaNs and results out of range take the out-of-line
// paths in SoftExtended.cpp. Pseudo-denormals, unnormals and the other
// encodings the x87 itself never produces are not supported as operands.

#include "core/ExtendedFormat.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

class SoftExtended
{
public:
    constexpr SoftExtended() = default; // +0

    // Exact: every double and every integer of up to 64 bits is an extended value.
    constexpr SoftExtended(double value);
    template <std::integral Integer> constexpr SoftExtended(Integer value);
    // No silent detour through double.
    SoftExtended(long double) = delete;
    SoftExtended(float) = delete;

    bool IsNaN() const
    {
        return (signExponent_ & kExtendedExponentMask) == kExtendedExponentMask &&
               (significand_ << 1) != 0;
    }

    // The nearest double, ties to even, denormal or zero below the double
    // range, an infinity beyond it. A NaN gives a quiet NaN.
    double ToDouble() const;
    // An integral value within the int32 range as int32.
    int32_t ToInt32() const;
    // The square root, correctly rounded; -0 for -0, the default NaN below 0.
    SoftExtended SquareRoot() const;
    // The nearest integer, ties to even, as a value of the format (rintl).
    SoftExtended NearestInteger() const;

    // Inline in full: a call costs about as much as the addition itself.
    [[gnu::always_inline]] friend SoftExtended operator+(SoftExtended a, SoftExtended b)
    {
        return Add(a, b, b.Sign());
    }
    [[gnu::always_inline]] friend SoftExtended operator-(SoftExtended a, SoftExtended b)
    {
        return Add(a, b, b.Sign() ^ kExtendedSignBit);
    }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b)
    {
        if (__builtin_expect(!a.IsNormal() || !b.IsNormal(), 0))
            return MultiplySpecial(a, b);
        return MultiplyUnpacked(a.Sign() ^ b.Sign(), a.UnpackNormal(), b.UnpackNormal());
    }
    friend SoftExtended operator/(SoftExtended a, SoftExtended b)
    {
        if (__builtin_expect(!a.IsNormal() || !b.IsNormal(), 0))
            return DivideSpecial(a, b);
        return DivideUnpacked(a.Sign() ^ b.Sign(), a.UnpackNormal(), b.UnpackNormal());
    }
    friend constexpr SoftExtended operator-(SoftExtended a)
    {
        return SoftExtended(uint16_t(a.signExponent_ ^ kExtendedSignBit), a.significand_);
    }

    // NaN is unordered: every comparison with it is false but !=.
    friend bool operator==(SoftExtended a, SoftExtended b)
    {
        if (a.IsNaN() || b.IsNaN())
            return false;
        return a.OrderKey() == b.OrderKey();
    }
    friend bool operator<(SoftExtended a, SoftExtended b)
    {
        return !a.IsNaN() && !b.IsNaN() && a.OrderKey() < b.OrderKey();
    }
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator<=(SoftExtended a, SoftExtended b)
    {
        return !a.IsNaN() && !b.IsNaN() && a.OrderKey() <= b.OrderKey();
    }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

private:
    using Wide = unsigned __int128;

    // The format's header makes the value of fields and reads them back.
    template <typename X> friend constexpr X FromFields(const ExtendedFields &fields);
    template <typename X> friend constexpr ExtendedFields FieldsOf(X x);

    // A finite nonzero value with its significand normalised (bit 63 set) and
    // an exponent that may lie outside the encodable range:
    // significand × 2^(exponent − 16383 − 63).
    struct Unpacked {
        uint16_t sign;
        int32_t exponent;
        uint64_t significand;
    };

    constexpr SoftExtended(uint16_t signExponent, uint64_t significand)
        : significand_(significand), signExponent_(signExponent)
    {
    }
    constexpr explicit SoftExtended(ExtendedEncoding encoding)
        : SoftExtended(encoding.signExponent, encoding.significand)
    {
    }

    constexpr uint16_t Sign() const { return signExponent_ & kExtendedSignBit; }
    constexpr uint32_t Exponent() const { return signExponent_ & kExtendedExponentMask; }
    // Zero, denormal, infinity and NaN have the exponent field 0 or 0x7FFF.
    constexpr bool IsNormal() const
    {
        return Exponent() - 1u < uint32_t(kExtendedExponentMask) - 1;
    }
    constexpr Unpacked UnpackNormal() const { return {Sign(), int32_t(Exponent()), significand_}; }

    // Orders the values of the format as integers; both zeros are 0.
    __int128 OrderKey() const
    {
        const __int128 magnitude = (__int128(Exponent()) << 64) | significand_;
        return Sign() ? -magnitude : magnitude;
    }

    static constexpr SoftExtended Infinity(uint16_t sign)
    {
        return {uint16_t(sign | kExtendedExponentMask), kExtendedIntegerBit};
    }
    static constexpr SoftExtended Zero(uint16_t sign) { return {sign, 0}; }
    static constexpr SoftExtended DefaultNaN()
    {
        return SoftExtended(EncodingOf(kExtendedDefaultNaN));
    }

    static constexpr int LeadingZeros(Wide x)
    {
        const uint64_t high = uint64_t(x >> 64);
        return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(uint64_t(x));
    }

    // x >> shift with every bit shifted out ORed into bit 0, so that rounding
    // still sees whether anything was lost.
    static constexpr Wide ShiftRightJamming(Wide x, int shift)
    {
        if (shift == 0)
            return x;
        if (shift >= 128)
            return x != 0;
        return (x >> shift) | Wide((x << (128 - shift)) != 0);
    }

    // Rounds significand × 2^(exponent − 16383 − 127), bit 127 of significand
    // set, to the format. The inline part takes normal results.
    static SoftExtended RoundAndPack(uint16_t sign, int32_t exponent, Wide significand)
    {
        if (__builtin_expect(uint32_t(exponent - 1) >= uint32_t(kExtendedExponentMask) - 1, 0))
            return RoundAndPackOutOfRange(sign, exponent, significand);
        uint64_t high = RoundToNearestEven(significand, 64);
        if (__builtin_expect(high == 0, 0)) {
            high = kExtendedIntegerBit;
            if (++exponent == kExtendedExponentMask)
                return Infinity(sign);
        }
        return {uint16_t(sign | exponent), high};
    }
    static SoftExtended RoundAndPackOutOfRange(uint16_t sign, int32_t exponent, Wide significand);

    [[gnu::always_inline]] static SoftExtended AddUnpacked(Unpacked a, Unpacked b)
    {
        const bool bIsLarger =
            b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand);
        const Unpacked large = bIsLarger ? b : a;
        const Unpacked small = bIsLarger ? a : b;
        // The smaller significand aligned with the larger: the bits that
        // overlap it, and those below as a 64-bit fraction, jammed.
        const uint32_t distance = uint32_t(large.exponent - small.exponent);
        uint64_t aligned = 0;
        uint64_t below;
        if (__builtin_expect(distance < 64, 1)) {
            aligned = small.significand >> distance;
            below = distance == 0 ? 0 : small.significand << (64 - distance);
        } else {
            below = uint64_t(ShiftRightJamming(small.significand, int(distance) - 64));
        }
        int32_t exponent = large.exponent;
        if (a.sign == b.sign) {
            uint64_t sum = large.significand + aligned;
            if (sum < aligned) { // carried out: one bit more
                below = (below >> 1) | (below & 1) | (sum << 63);
                sum = (sum >> 1) | kExtendedIntegerBit;
                ++exponent;
            }
            return RoundAndPack(large.sign, exponent, (Wide(sum) << 64) | below);
        }
        // Exact up to a distance of 64; beyond it at most one bit cancels, so
        // the jammed bit stays far below the rounding position.
        const Wide difference = ((Wide(large.significand) << 64) - ((Wide(aligned) << 64) | below));
        if (difference == 0)
            return Zero(0);
        const int shift = LeadingZeros(difference);
        return RoundAndPack(large.sign, exponent - shift, difference << shift);
    }

    static SoftExtended MultiplyUnpacked(uint16_t sign, Unpacked a, Unpacked b)
    {
        const Wide product = Wide(a.significand) * b.significand;
        const int shift = int(!(product >> 127));
        return RoundAndPack(sign, a.exponent + b.exponent - kExtendedExponentBias + 1 - shift,
                            product << shift);
    }

    static SoftExtended DivideUnpacked(uint16_t sign, Unpacked a, Unpacked b)
    {
        // A 64-bit quotient in [2^63, 2^64): the high word of the numerator
        // stays below the divisor.
        const bool smaller = a.significand < b.significand;
        const Wide numerator = Wide(a.significand) << (smaller ? 64 : 63);
        uint64_t quotient;
        uint64_t remainder;
        DivideWide(numerator, b.significand, quotient, remainder);
        // The fraction remainder / divisor as it rounds: 0, below a half, a
        // half exactly, above a half.
        uint64_t fraction = 0;
        if (remainder != 0) {
            const uint64_t rest = b.significand - remainder;
            fraction = remainder < rest    ? 1
                       : remainder == rest ? kExtendedIntegerBit
                                           : kExtendedIntegerBit | 1;
        }
        const Wide significand = (Wide(quotient) << 64) | fraction;
        return RoundAndPack(
            sign, a.exponent - b.exponent + kExtendedExponentBias - int32_t(smaller), significand);
    }

    // numerator / divisor for a quotient that fits in 64 bits.
    static void DivideWide(Wide numerator, uint64_t divisor, uint64_t &quotient,
                           uint64_t &remainder)
    {
#if defined(__x86_64__)
        asm("divq %4"
            : "=a"(quotient), "=d"(remainder)
            : "a"(uint64_t(numerator)), "d"(uint64_t(numerator >> 64)), "rm"(divisor));
#else
        quotient = uint64_t(numerator / divisor);
        remainder = uint64_t(numerator - Wide(quotient) * divisor);
#endif
    }

    [[gnu::always_inline]] static SoftExtended Add(SoftExtended a, SoftExtended b, uint16_t bSign)
    {
        if (__builtin_expect(!a.IsNormal() || !b.IsNormal(), 0))
            return AddSpecial(a, b, bSign);
        Unpacked bUnpacked = b.UnpackNormal();
        bUnpacked.sign = bSign;
        return AddUnpacked(a.UnpackNormal(), bUnpacked);
    }
    static SoftExtended AddSpecial(SoftExtended a, SoftExtended b, uint16_t bSign);
    static SoftExtended MultiplySpecial(SoftExtended a, SoftExtended b);
    static SoftExtended DivideSpecial(SoftExtended a, SoftExtended b);
    static SoftExtended PropagateNaN(SoftExtended a, SoftExtended b);
    static Unpacked Unpack(SoftExtended x);
    double ToDoubleOutOfRange() const;

    static constexpr SoftExtended FromMagnitude(bool negative, uint64_t magnitude)
    {
        if (magnitude == 0)
            return {};
        const int shift = std::countl_zero(magnitude);
        return {uint16_t((negative ? kExtendedSignBit : 0) | (kExtendedExponentBias + 63 - shift)),
                magnitude << shift};
    }

    uint64_t significand_ = 0;
    uint16_t signExponent_ = 0;
};

constexpr SoftExtended::SoftExtended(double value) : SoftExtended(EncodingOfDouble(value)) {}

template <std::integral Integer> constexpr SoftExtended::SoftExtended(Integer value)
{
    bool negative = false;
    uint64_t magnitude = uint64_t(value);
    if constexpr (std::is_signed_v<Integer>) {
        negative = value < 0;
        if (negative)
            magnitude = 0 - magnitude;
    }
    *this = FromMagnitude(negative, magnitude);
}

inline double SoftExtended::ToDouble() const
{
    // Rebiased to the double's exponent: 1 to 2046 is a normal double.
    const uint32_t exponent = Exponent() - (kExtendedExponentBias - kDoubleExponentBias);
    if (__builtin_expect(exponent - 1 >= kDoubleExponentMask - 1, 0))
        return ToDoubleOutOfRange();
    const uint64_t rounded = RoundToNearestEven(significand_, 63 - kDoubleFractionBits);
    // A carry out of the significand moves into the exponent, up to infinity.
    const uint64_t bits = (uint64_t(exponent - 1) << kDoubleFractionBits) + rounded;
    return std::bit_cast<double>(bits | uint64_t(Sign()) << 48);
}
