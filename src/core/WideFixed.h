#pragma once
// Nonnegative fixed-point numbers of any number of 64-bit words after the
// binary point and one word before it, in integer arithmetic only: the same
// results on every platform. The program's own sine and cosine evaluate in
// them (SineCosine.cpp).
//
// The operations that cannot be exact (product, quotient) round down, so each
// is off by less than one unit in the last place (ulp, 2^-64n for n words
// after the point).

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

class WideFixed
{
public:
    // Zero, with `fractionWords` words after the binary point.
    explicit WideFixed(int fractionWords) : words_(fractionWords + 1) {}
    static WideFixed One(int fractionWords);
    // The words of a binary expansion after the point, most significant first,
    // as far as they go; the rest are zero.
    static WideFixed FromExpansion(std::span<const uint64_t> expansion, int fractionWords);
    // A number below 1 from its words after the point, least significant first.
    static WideFixed FromWords(std::span<const uint64_t> fractionWords);

    int FractionWords() const { return static_cast<int>(words_.size()) - 1; }
    int FractionBits() const { return 64 * FractionWords(); }

    bool IsZero() const;
    // Bit 0 is the last place; bit FractionBits() has the value 1.
    bool Bit(int index) const;
    void SetBit(int index);
    // Bits index .. index + 63 as an integer; bits outside the number are zero.
    uint64_t WordAt(int index) const;
    // The index of the highest set bit; -1 for zero.
    int HighestBit() const;
    bool AnyBitBelow(int index) const;
    // The words after the point, most significant first.
    std::vector<uint64_t> Expansion() const;

    // The sum must stay below 2^64.
    WideFixed &operator+=(const WideFixed &other);
    // Requires other <= *this.
    WideFixed &operator-=(const WideFixed &other);
    WideFixed &AddUnits(uint64_t ulps);
    // Requires ulps <= *this in units of the last place.
    WideFixed &SubtractUnits(uint64_t ulps);
    WideFixed &Double();

    friend WideFixed operator+(WideFixed a, const WideFixed &b) { return a += b; }
    friend WideFixed operator-(WideFixed a, const WideFixed &b) { return a -= b; }
    // Rounded down; the exact product must stay below 2^64.
    friend WideFixed operator*(const WideFixed &a, const WideFixed &b);
    // Rounded down; divisor > 0.
    friend WideFixed operator/(const WideFixed &a, uint64_t divisor);
    friend bool operator==(const WideFixed &a, const WideFixed &b) = default;
    friend std::strong_ordering operator<=>(const WideFixed &a, const WideFixed &b);

private:
    std::vector<uint64_t> words_; // least significant first
};

// An approximation and a bound on its error: the exact value lies within
// `error` ulps of `value`, on either side.
struct WideApproximation {
    WideFixed value;
    uint64_t error;
};

// Both factors, exact and approximate, at most 1: |ab - AB| <= |a||b - B| +
// |B||a - A|, so the errors add, and rounding down adds one more.
WideApproximation operator*(const WideApproximation &a, const WideApproximation &b);
WideApproximation operator/(const WideApproximation &a, uint64_t divisor);
