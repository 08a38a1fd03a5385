#pragma once
// Nonnegative fixed-point numbers of any number of 64-bit words after the
// binary point and one word before it, in integer arithmetic only: the same
// results on every platform. The program's own sine and cosine evaluate in
// them (SineCosine.cpp).
//
// The operations that cannot be exact (product, quotient) round down, so each
// is off by less than one unit in the last place (ulp, 2^-64n for n words
// after the point).

#include <algorithm>
#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

// A nonzero divisor of one word with its reciprocal worked out, for division
// of two words by one (Moller and Granlund, "Improved division by invariant
// integers", 2011, algorithm 4): two multiplications per word where a
// division of 128 bits by 64 would be a slow library call, and even one of 64
// bits takes tens of cycles. Constant divisors cost nothing at run time.
class WordDivisor
{
public:
    constexpr WordDivisor(uint64_t divisor)
        : shift_(std::countl_zero(Nonzero(divisor))), shifted_(divisor << shift_),
          // floor((2^128 - 1) / shifted) - 2^64
          reciprocal_(static_cast<uint64_t>(~static_cast<unsigned __int128>(0) / shifted_))
    {
    }

    constexpr uint64_t Value() const { return shifted_ >> shift_; }
    // The divisor is shifted left until its top bit is set; so must the
    // dividend be.
    constexpr int Shift() const { return shift_; }

    // (high 2^64 + low) / (divisor << Shift()) for high below that: the
    // quotient, exactly, and the remainder.
    constexpr uint64_t DivideShifted(uint64_t high, uint64_t low, uint64_t &remainder) const
    {
        assert(high < shifted_);
        using Wide = unsigned __int128;
        const Wide estimate = Wide{reciprocal_} * high + (Wide{high + 1} << 64 | low);
        uint64_t quotient = static_cast<uint64_t>(estimate >> 64);
        uint64_t rest = low - quotient * shifted_;
        if (rest > static_cast<uint64_t>(estimate)) {
            --quotient;
            rest += shifted_;
        }
        if (rest >= shifted_) {
            ++quotient;
            rest -= shifted_;
        }
        remainder = rest;
        return quotient;
    }

private:
    static constexpr uint64_t Nonzero(uint64_t divisor)
    {
        assert(divisor != 0);
        return divisor;
    }

    int shift_;
    uint64_t shifted_;
    uint64_t reciprocal_;
};

class WideFixed
{
public:
    // Zero, with `fractionWords` words after the binary point.
    explicit WideFixed(int fractionWords) : words_(fractionWords + 1) {}
    static WideFixed One(int fractionWords);
    // The words of a binary expansion after the point, most significant first,
    // as far as they go; the rest are zero.
    static WideFixed FromExpansion(std::span<const uint64_t> expansion, int fractionWords);
    // From its words, least significant first, as far as they go.
    static WideFixed FromWords(std::span<const uint64_t> words, int fractionWords);

    int FractionWords() const { return words_.Size() - 1; }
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
    WideFixed &MultiplyByTwo();

    friend WideFixed operator+(WideFixed a, const WideFixed &b) { return a += b; }
    friend WideFixed operator-(WideFixed a, const WideFixed &b) { return a -= b; }
    // Rounded down; the exact product must stay below 2^64.
    friend WideFixed operator*(const WideFixed &a, const WideFixed &b);
    // Rounded down.
    friend WideFixed operator/(const WideFixed &a, const WordDivisor &divisor);
    friend bool operator==(const WideFixed &a, const WideFixed &b);
    friend std::strong_ordering operator<=>(const WideFixed &a, const WideFixed &b);

    // Words held in place up to a size that covers the sine's usual
    // precisions, so that their arithmetic allocates nothing.
    class Words
    {
    public:
        explicit Words(int size) : size_(size)
        {
            if (size > kInPlace)
                allocated_.resize(size);
            else
                std::fill_n(inPlace_, size, 0);
        }
        int Size() const { return size_; }
        std::span<uint64_t> Span() { return {Data(), static_cast<size_t>(size_)}; }
        std::span<const uint64_t> Span() const { return {Data(), static_cast<size_t>(size_)}; }

    private:
        static constexpr int kInPlace = 17;
        uint64_t *Data() { return size_ <= kInPlace ? inPlace_ : allocated_.data(); }
        const uint64_t *Data() const { return size_ <= kInPlace ? inPlace_ : allocated_.data(); }

        int size_;
        uint64_t inPlace_[kInPlace];
        std::vector<uint64_t> allocated_;
    };

private:
    Words words_; // least significant first
};

// An approximation and a bound on its error: the exact value lies within
// `error` ulps of `value`, on either side.
struct WideApproximation {
    WideFixed value;
    uint64_t error;
};

// |ab - AB| <= |a||b - B| + |B||a - A|: with the left factor's value a and
// the right factor's exact value B at most 1 the errors add, and rounding down
// adds less than one more.
WideApproximation operator*(const WideApproximation &a, const WideApproximation &b);
WideApproximation operator/(const WideApproximation &a, const WordDivisor &divisor);
