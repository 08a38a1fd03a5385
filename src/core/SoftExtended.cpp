#include "core/SoftExtended.h"

#include <cassert>

namespace
{

// floor(sqrt(n)) and n − floor(sqrt(n))², digit pair by digit pair.
struct IntegerRoot {
    unsigned __int128 root;
    unsigned __int128 remainder;
};

IntegerRoot IntegerSquareRoot(unsigned __int128 n)
{
    unsigned __int128 remainder = n;
    unsigned __int128 root = 0;
    unsigned __int128 bit = static_cast<unsigned __int128>(1) << 126;
    while (bit > remainder)
        bit >>= 2;
    while (bit != 0) {
        if (remainder >= root + bit) {
            remainder -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return {root, remainder};
}

} // namespace

SoftExtended SoftExtended::RoundAndPackOutOfRange(uint16_t sign, int32_t exponent, Wide significand)
{
    if (exponent >= kExtendedExponentMask)
        return Infinity(sign);
    // A denormal: the scale of exponent 1 with the integer bit clear, rounded
    // once at its own last place.
    const uint64_t high = RoundToNearestEven(ShiftRightJamming(significand, 1 - exponent), 64);
    // Rounding up into bit 63 gives the smallest normal, exponent 1.
    return {uint16_t(sign | (high >> 63)), high};
}

SoftExtended::Unpacked SoftExtended::Unpack(SoftExtended x)
{
    if (x.Exponent() != 0)
        return x.UnpackNormal();
    const int shift = std::countl_zero(x.significand_);
    return {x.Sign(), 1 - shift, x.significand_ << shift};
}

// Of two NaNs a quiet one before a signalling one, then the one with the
// larger significand, then the positive one; of one, that one; made quiet.
SoftExtended SoftExtended::PropagateNaN(SoftExtended a, SoftExtended b)
{
    SoftExtended chosen = a.IsNaN() ? a : b;
    if (a.IsNaN() && b.IsNaN()) {
        const bool aQuiet = a.significand_ & kExtendedQuietBit;
        const bool bQuiet = b.significand_ & kExtendedQuietBit;
        if (aQuiet != bQuiet)
            chosen = aQuiet ? a : b;
        else if (a.significand_ != b.significand_)
            chosen = b.significand_ > a.significand_ ? b : a;
        else
            chosen = a.Sign() ? b : a;
    }
    chosen.significand_ |= kExtendedQuietBit;
    return chosen;
}

SoftExtended SoftExtended::AddSpecial(SoftExtended a, SoftExtended b, uint16_t bSign)
{
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    if (a.Exponent() == kExtendedExponentMask) {
        if (b.Exponent() == kExtendedExponentMask && a.Sign() != bSign)
            return DefaultNaN();
        return a;
    }
    if (b.Exponent() == kExtendedExponentMask)
        return Infinity(bSign);
    const bool aZero = a.significand_ == 0;
    const bool bZero = b.significand_ == 0;
    if (aZero && bZero)
        return Zero(a.Sign() & bSign); // -0 only for -0 + -0
    if (aZero)
        return {uint16_t(bSign | b.Exponent()), b.significand_};
    if (bZero)
        return a;
    Unpacked bUnpacked = Unpack(b);
    bUnpacked.sign = bSign;
    return AddUnpacked(Unpack(a), bUnpacked);
}

SoftExtended SoftExtended::MultiplySpecial(SoftExtended a, SoftExtended b)
{
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const uint16_t sign = a.Sign() ^ b.Sign();
    const bool zero = a.significand_ == 0 || b.significand_ == 0;
    if (a.Exponent() == kExtendedExponentMask || b.Exponent() == kExtendedExponentMask)
        return zero ? DefaultNaN() : Infinity(sign);
    if (zero)
        return Zero(sign);
    return MultiplyUnpacked(sign, Unpack(a), Unpack(b));
}

SoftExtended SoftExtended::DivideSpecial(SoftExtended a, SoftExtended b)
{
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const uint16_t sign = a.Sign() ^ b.Sign();
    const bool aInfinite = a.Exponent() == kExtendedExponentMask;
    const bool bInfinite = b.Exponent() == kExtendedExponentMask;
    const bool aZero = a.significand_ == 0;
    const bool bZero = b.significand_ == 0;
    if (aInfinite)
        return bInfinite ? DefaultNaN() : Infinity(sign);
    if (bInfinite)
        return Zero(sign);
    if (bZero)
        return aZero ? DefaultNaN() : Infinity(sign);
    if (aZero)
        return Zero(sign);
    return DivideUnpacked(sign, Unpack(a), Unpack(b));
}

double SoftExtended::ToDoubleOutOfRange() const
{
    constexpr uint64_t kFractionMask = (uint64_t(1) << kDoubleFractionBits) - 1;
    constexpr uint64_t kInfinityBits = uint64_t(kDoubleExponentMask) << kDoubleFractionBits;
    const uint64_t sign = uint64_t(Sign()) << 48;
    if (Exponent() == kExtendedExponentMask) {
        if (!IsNaN())
            return std::bit_cast<double>(sign | kInfinityBits);
        const uint64_t quietBit = uint64_t(1) << 51;
        return std::bit_cast<double>(sign | kInfinityBits | quietBit |
                                     ((significand_ >> 11) & kFractionMask));
    }
    if (significand_ == 0)
        return std::bit_cast<double>(sign);
    // A denormal has the scale of exponent 1.
    const int32_t exponent = Exponent() == 0 ? 1 : int32_t(Exponent());
    const int32_t doubleExponent = exponent - (kExtendedExponentBias - kDoubleExponentBias);
    if (doubleExponent > 0)
        return std::bit_cast<double>(sign | kInfinityBits);
    // A double denormal or zero, counted in units of 2^-1074 and rounded once;
    // a carry into bit 52 gives the smallest normal double.
    const Wide units = ShiftRightJamming(Wide(significand_) << 64, 12 - doubleExponent);
    return std::bit_cast<double>(sign | RoundToNearestEven(units, 64));
}

int32_t SoftExtended::ToInt32() const
{
    if (significand_ == 0)
        return 0;
    // Integral: no bit below the integer part; in range: below 2^31, or
    // 2^31 itself when negative.
    const int32_t power = int32_t(Exponent()) - kExtendedExponentBias;
    assert(power >= 0 && power <= 31 && (significand_ << 1 << power) == 0);
    const int64_t magnitude = int64_t(significand_ >> (63 - power));
    assert(magnitude <= (Sign() ? int64_t(1) << 31 : INT32_MAX));
    return int32_t(Sign() ? -magnitude : magnitude);
}

SoftExtended SoftExtended::SquareRoot() const
{
    if (IsNaN())
        return PropagateNaN(*this, *this);
    if (significand_ == 0)
        return *this;
    if (Sign())
        return DefaultNaN();
    if (Exponent() == kExtendedExponentMask)
        return *this;
    const Unpacked unpacked = Unpack(*this);
    // The value is significand × 2^power; widened by 63 or 64 bits, so that
    // the power left is even, the significand has a root of 64 bits.
    const int32_t power = unpacked.exponent - kExtendedExponentBias - 63;
    const int widening = (power & 1) ? 63 : 64;
    const IntegerRoot root = IntegerSquareRoot(Wide(unpacked.significand) << widening);
    // The root is never a half-way case: above root + 1/2 exactly when the
    // remainder exceeds the root.
    const uint64_t rounded = uint64_t(root.root) + (root.remainder > root.root);
    const int32_t exponent = (power - widening) / 2 + kExtendedExponentBias + 63;
    return {uint16_t(exponent), rounded};
}

SoftExtended SoftExtended::NearestInteger() const
{
    if (IsNaN())
        return PropagateNaN(*this, *this);
    if (Exponent() == kExtendedExponentMask)
        return *this;
    // Below 1/2, and every denormal, goes to a zero of the same sign.
    const int32_t power = int32_t(Exponent()) - kExtendedExponentBias;
    if (Exponent() == 0 || power < -1)
        return Zero(Sign());
    if (power >= 63)
        return *this;
    const uint64_t integer = RoundToNearestEven(significand_, 63 - power);
    // Exactly 1/2 goes to the even 0, of the same sign.
    return integer == 0 ? Zero(Sign()) : FromMagnitude(Sign(), integer);
}
