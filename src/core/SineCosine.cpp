#include "core/SineCosine.h"

#include "core/PiExpansions.h"
#include "core/WideFixed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace
{

// The magnitude of a finite double as significand 2^exponent, significand < 2^53.
struct DoubleParts {
    uint64_t significand;
    int exponent;
};

// Of the largest double, as significand 2^exponent.
constexpr int kLargestExponent = kDoubleExponentBias - kDoubleFractionBits;
// Below 2^-32 the sine rounds to its argument and the cosine to 1: sin x lies
// within x^3/6 of x, cos x within x^2/2 of 1, less than half the spacing of
// extended values below x (at least x 2^-66) and below 1 (2^-65).
constexpr int kSmallestReducedBiasedExponent = kDoubleExponentBias - 32;

// The reduced argument's fraction carries this many bits beyond those kept:
// the bits of 2/pi left out beyond them move it by less than 2^-10 ulp.
constexpr int kReductionGuardBits = 64;
constexpr int kFirstFractionWords = 2;
// The tables serve fractions of up to 16 words; longer ones compute pi.
constexpr int kTableFractionWords = 16;
static_assert(64 * std::size(kTwoOverPiWords) >=
              kLargestExponent + 64 * kTableFractionWords + kReductionGuardBits);
static_assert(std::size(kQuarterPiWords) >= kTableFractionWords);
// For a fraction of n words the reduction reads 2/pi up to bit 64 n + 1035;
// a computed expansion must reach one bit further (PiExpansions.h).
constexpr int kTwoOverPiExtraWords = (kLargestExponent + kReductionGuardBits + 1 + 63) / 64;

int BiasedExponentOf(uint64_t bits)
{
    return static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentMask);
}

bool SignOf(uint64_t bits)
{
    return bits >> 63;
}

DoubleParts Decompose(uint64_t bits)
{
    const int biasedExponent = BiasedExponentOf(bits);
    const uint64_t fraction = bits & ((uint64_t{1} << kDoubleFractionBits) - 1);
    if (biasedExponent == 0) // zero or subnormal
        return {fraction, 1 - kDoubleExponentBias - kDoubleFractionBits};
    return {fraction | uint64_t{1} << kDoubleFractionBits,
            biasedExponent - kDoubleExponentBias - kDoubleFractionBits};
}

// What the x87 gives for a NaN or an infinity: the NaN made quiet, or the
// default NaN.
ExtendedFields NotFiniteResult(double x)
{
    const ExtendedFields fields = FieldsOfDouble(x);
    return IsNaN(fields) ? fields : kExtendedDefaultNaN;
}

constexpr ExtendedFields kOne{false, kExtendedExponentBias, kExtendedIntegerBit};

// The bits last - 63 .. last of a binary expansion after the point (bit i
// has the value 2^-i), bit `last` the lowest; bits before the point are zero.
uint64_t ExpansionBitsEndingAt(std::span<const uint64_t> expansion, int last)
{
    assert(last <= 64 * static_cast<int>(expansion.size()));
    if (last <= 0)
        return 0;
    const int word = (last - 1) / 64;
    const int shift = 63 - (last - 1) % 64; // of bit `last` within its word
    const uint64_t low = expansion[word] >> shift;
    return shift == 0 || word == 0 ? low : low | expansion[word - 1] << (64 - shift);
}

// x 2/pi = 4j + quadrant + fraction, |fraction| <= 1/2.
struct QuarterTurns {
    int quadrant;
    bool fractionNegative;
    WideApproximation fraction; // its absolute value
};

// Of x 2/pi = significand 2^exponent sum(b_i 2^-i) the bits b_i with
// i <= exponent - 2 add multiples of 4 and are left out; those up to
// `last` = exponent + fraction bits + guard bits are multiplied by the
// significand as one integer, whose lowest word falls below the fraction kept.
// Cut off after bit `last`, a table lies within 2^-last of 2/pi and a
// computed expansion reaching a bit further within 2^(1 - last): that moves
// the product by less than 2^(54 + exponent - last), 2^-10 ulp. Dropping the
// lowest word rounds down by less than 1 ulp.
//
// Where the fraction is so small that even its sign is in doubt (at most 2
// ulps), its sine comes out at most 3 ulps with an error of at least 7, and
// decides nothing.
QuarterTurns ReduceQuarterTurns(const DoubleParts &x, int fractionWords,
                                std::span<const uint64_t> twoOverPi)
{
    const int fractionBits = 64 * fractionWords;
    const int first = std::max(1, x.exponent - 1);
    const int last = x.exponent + fractionBits + kReductionGuardBits;
    const int windowBits = last - first + 1;
    const int windowWords = (windowBits + 63) / 64;
    // Little-endian; one word beyond the fraction at least, for the quadrant.
    std::vector<uint64_t> product(std::max(windowWords, fractionWords + 1) + 1);
    uint64_t carry = 0;
    for (int k = 0; k < windowWords; ++k) {
        uint64_t window = ExpansionBitsEndingAt(twoOverPi, last - 64 * k);
        const int bitsLeft = windowBits - 64 * k;
        if (bitsLeft < 64)
            window &= (uint64_t{1} << bitsLeft) - 1;
        const unsigned __int128 term =
            static_cast<unsigned __int128>(window) * x.significand + carry;
        product[k] = static_cast<uint64_t>(term);
        carry = static_cast<uint64_t>(term >> 64);
    }
    product[windowWords] = carry;

    WideFixed fraction = WideFixed::FromWords(
        {product.data() + 1, static_cast<size_t>(fractionWords)}, fractionWords);
    int quadrant = static_cast<int>(product[fractionWords + 1] & 3);
    const bool aboveHalf = fraction.Bit(fractionBits - 1);
    if (aboveHalf) {
        fraction = WideFixed::One(fractionWords) - fraction;
        quadrant = (quadrant + 1) % 4;
    }
    return {quadrant, aboveHalf, {fraction, 2}};
}

// The divisors j (j + 1) of the series' terms, j = 1, 2, ..., with their
// reciprocals: as many as 16 words of fraction need, more at run time.
template <size_t... J>
constexpr std::array<WordDivisor, sizeof...(J)> SeriesDivisors(std::index_sequence<J...>)
{
    return {WordDivisor((J + 1) * (J + 2))...};
}
constexpr auto kSeriesDivisors = SeriesDivisors(std::make_index_sequence<256>());

WordDivisor SeriesDivisor(uint64_t j)
{
    return j <= kSeriesDivisors.size() ? kSeriesDivisors[j - 1] : WordDivisor(j * (j + 1));
}

// An alternating series of decreasing terms, each the previous one times
// `square` / (j (j + 1)), j = firstJ, firstJ + 2, ... The computed terms
// decrease too, so the terms subtracted never exceed those added. Summing
// stops at the first term computed as zero; the exact one is at most its
// error, and the rest of the exact series at most that.
WideApproximation AlternatingSeries(WideApproximation term, const WideApproximation &square,
                                    uint64_t firstJ)
{
    WideFixed added = term.value;
    WideFixed subtracted(term.value.FractionWords());
    uint64_t error = term.error;
    bool subtract = true;
    for (uint64_t j = firstJ; !term.value.IsZero(); j += 2, subtract = !subtract) {
        term = term * square / SeriesDivisor(j);
        (subtract ? subtracted : added) += term.value;
        error += term.error;
    }
    return {added - subtracted, error};
}

// r <= pi/4 < 1, so every term is at most 1.
WideApproximation SineSeries(const WideApproximation &r)
{
    return AlternatingSeries(r, r * r, 2);
}

WideApproximation CosineSeries(const WideApproximation &r)
{
    return AlternatingSeries({WideFixed::One(r.value.FractionWords()), 0}, r * r, 1);
}

// The 128 bits from the highest set one down, the rest jammed into the last,
// rounded to the 64 the format keeps.
ExtendedFields RoundToNearest(const WideFixed &value, bool negative)
{
    const int top = value.HighestBit();
    int exponent = top - value.FractionBits();
    const bool sticky = top >= 128 && value.AnyBitBelow(top - 127);
    const unsigned __int128 window = static_cast<unsigned __int128>(value.WordAt(top - 63)) << 64 |
                                     value.WordAt(top - 127) | sticky;
    uint64_t significand = RoundToNearestEven(window, 64);
    if (significand == 0) { // rounded up to the next power of two
        significand = kExtendedIntegerBit;
        ++exponent;
    }
    return {negative, static_cast<uint16_t>(exponent + kExtendedExponentBias), significand};
}

// Rounding is monotonic: when both ends of the interval round to the same
// value, so does everything between them.
std::optional<ExtendedFields> RoundedIfDecided(const WideApproximation &magnitude, bool negative)
{
    WideFixed error(magnitude.value.FractionWords());
    error.AddUnits(magnitude.error);
    if (magnitude.value <= error) // not even the sign is known
        return std::nullopt;
    const ExtendedFields low =
        RoundToNearest(WideFixed(magnitude.value).SubtractUnits(magnitude.error), negative);
    const ExtendedFields high =
        RoundToNearest(WideFixed(magnitude.value).AddUnits(magnitude.error), negative);
    if (low != high)
        return std::nullopt;
    return low;
}

// sin(x + quarterTurns pi/2), negated when asked, if `fractionWords` words
// decide it.
std::optional<ExtendedFields> SineOfShiftedIfDecided(const DoubleParts &x, int quarterTurns,
                                                     bool negate, int fractionWords,
                                                     std::span<const uint64_t> twoOverPi,
                                                     std::span<const uint64_t> quarterPi)
{
    const QuarterTurns reduced = ReduceQuarterTurns(x, fractionWords, twoOverPi);
    // r = |fraction| pi/2 = (2 |fraction|) pi/4, both factors at most 1.
    WideApproximation doubled = reduced.fraction;
    doubled.value.MultiplyByTwo();
    doubled.error *= 2;
    const WideApproximation r =
        doubled * WideApproximation{WideFixed::FromExpansion(quarterPi, fractionWords), 2};
    // sin(q pi/2 + s r) for s = -1 or 1: s sin r, cos r, -s sin r, -cos r.
    const int quadrant = (reduced.quadrant + quarterTurns) % 4;
    const bool sineOfR = quadrant % 2 == 0;
    const bool negative = (negate != (quadrant >= 2)) != (sineOfR && reduced.fractionNegative);
    return RoundedIfDecided(sineOfR ? SineSeries(r) : CosineSeries(r), negative);
}

std::optional<ExtendedFields> SineOfShiftedIfDecided(const DoubleParts &x, int quarterTurns,
                                                     bool negate, int fractionWords)
{
    if (fractionWords <= kTableFractionWords)
        return SineOfShiftedIfDecided(x, quarterTurns, negate, fractionWords, kTwoOverPiWords,
                                      kQuarterPiWords);
    const PiExpansions computed = ComputePiExpansions(fractionWords + kTwoOverPiExtraWords);
    return SineOfShiftedIfDecided(x, quarterTurns, negate, fractionWords, computed.twoOverPi,
                                  computed.quarterPi);
}

ExtendedFields SineOfShifted(const DoubleParts &x, int quarterTurns, bool negate)
{
    for (int words = kFirstFractionWords;; words *= 2) {
        if (const std::optional<ExtendedFields> result =
                SineOfShiftedIfDecided(x, quarterTurns, negate, words))
            return *result;
    }
}

bool IsNotFinite(uint64_t bits)
{
    return BiasedExponentOf(bits) == static_cast<int>(kDoubleExponentMask);
}

bool NeedsNoReduction(uint64_t bits)
{
    return BiasedExponentOf(bits) < kSmallestReducedBiasedExponent;
}

// sin x = sin |x| negated for negative x; cos x = sin(|x| + pi/2).
constexpr int kSineQuarterTurns = 0;
constexpr int kCosineQuarterTurns = 1;

} // namespace

ExtendedFields SineFields(double x)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    if (IsNotFinite(bits))
        return NotFiniteResult(x);
    if (NeedsNoReduction(bits))
        return FieldsOfDouble(x);
    return SineOfShifted(Decompose(bits), kSineQuarterTurns, SignOf(bits));
}

ExtendedFields CosineFields(double x)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    if (IsNotFinite(bits))
        return NotFiniteResult(x);
    if (NeedsNoReduction(bits))
        return kOne;
    return SineOfShifted(Decompose(bits), kCosineQuarterTurns, false);
}

std::optional<ExtendedFields> SineFieldsIfDecided(double x, int fractionWords)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    assert(!IsNotFinite(bits) && !NeedsNoReduction(bits));
    return SineOfShiftedIfDecided(Decompose(bits), kSineQuarterTurns, SignOf(bits), fractionWords);
}

std::optional<ExtendedFields> CosineFieldsIfDecided(double x, int fractionWords)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    assert(!IsNotFinite(bits) && !NeedsNoReduction(bits));
    return SineOfShiftedIfDecided(Decompose(bits), kCosineQuarterTurns, false, fractionWords);
}
