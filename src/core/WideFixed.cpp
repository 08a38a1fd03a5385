#include "core/WideFixed.h"

#include <algorithm>
#include <cassert>

namespace
{

using Wide = unsigned __int128;

uint64_t Low(Wide x)
{
    return static_cast<uint64_t>(x);
}

uint64_t High(Wide x)
{
    return static_cast<uint64_t>(x >> 64);
}

} // namespace

WideFixed WideFixed::One(int fractionWords)
{
    WideFixed one(fractionWords);
    one.words_.back() = 1;
    return one;
}

WideFixed WideFixed::FromExpansion(std::span<const uint64_t> expansion, int fractionWords)
{
    WideFixed x(fractionWords);
    const int given = std::min(fractionWords, static_cast<int>(expansion.size()));
    for (int i = 0; i < given; ++i)
        x.words_[fractionWords - 1 - i] = expansion[i];
    return x;
}

WideFixed WideFixed::FromWords(std::span<const uint64_t> fractionWords)
{
    WideFixed x(static_cast<int>(fractionWords.size()));
    std::ranges::copy(fractionWords, x.words_.begin());
    return x;
}

bool WideFixed::IsZero() const
{
    return std::ranges::all_of(words_, [](uint64_t word) { return word == 0; });
}

bool WideFixed::Bit(int index) const
{
    return (words_[index / 64] >> (index % 64)) & 1;
}

void WideFixed::SetBit(int index)
{
    words_[index / 64] |= uint64_t{1} << (index % 64);
}

uint64_t WideFixed::WordAt(int index) const
{
    // Floor division, so that a negative index reads zeros below bit 0.
    const int word = index >= 0 ? index / 64 : -((63 - index) / 64);
    const int shift = index - 64 * word;
    const auto wordOrZero = [&](int i) {
        return i >= 0 && i < static_cast<int>(words_.size()) ? words_[i] : 0;
    };
    const uint64_t low = wordOrZero(word) >> shift;
    return shift == 0 ? low : low | wordOrZero(word + 1) << (64 - shift);
}

int WideFixed::HighestBit() const
{
    for (int i = static_cast<int>(words_.size()) - 1; i >= 0; --i) {
        if (words_[i] != 0)
            return 64 * i + 63 - __builtin_clzll(words_[i]);
    }
    return -1;
}

bool WideFixed::AnyBitBelow(int index) const
{
    const int whole = std::min(index / 64, static_cast<int>(words_.size()));
    if (std::any_of(words_.begin(), words_.begin() + whole, [](uint64_t w) { return w != 0; }))
        return true;
    const int rest = index % 64;
    return whole < static_cast<int>(words_.size()) && rest != 0 &&
           (words_[whole] & ((uint64_t{1} << rest) - 1)) != 0;
}

std::vector<uint64_t> WideFixed::Expansion() const
{
    return {words_.rbegin() + 1, words_.rend()};
}

WideFixed &WideFixed::operator+=(const WideFixed &other)
{
    assert(other.words_.size() == words_.size());
    uint64_t carry = 0;
    for (size_t i = 0; i < words_.size(); ++i) {
        const Wide sum = Wide{words_[i]} + other.words_[i] + carry;
        words_[i] = Low(sum);
        carry = High(sum);
    }
    assert(carry == 0);
    return *this;
}

WideFixed &WideFixed::operator-=(const WideFixed &other)
{
    assert(other.words_.size() == words_.size());
    uint64_t borrow = 0;
    for (size_t i = 0; i < words_.size(); ++i) {
        const Wide difference = Wide{words_[i]} - other.words_[i] - borrow;
        words_[i] = Low(difference);
        borrow = High(difference) != 0;
    }
    assert(borrow == 0);
    return *this;
}

WideFixed &WideFixed::AddUnits(uint64_t ulps)
{
    uint64_t carry = ulps;
    for (size_t i = 0; i < words_.size() && carry != 0; ++i) {
        const Wide sum = Wide{words_[i]} + carry;
        words_[i] = Low(sum);
        carry = High(sum);
    }
    assert(carry == 0);
    return *this;
}

WideFixed &WideFixed::SubtractUnits(uint64_t ulps)
{
    uint64_t borrow = ulps;
    for (size_t i = 0; i < words_.size() && borrow != 0; ++i) {
        const Wide difference = Wide{words_[i]} - borrow;
        words_[i] = Low(difference);
        borrow = High(difference) != 0;
    }
    assert(borrow == 0);
    return *this;
}

WideFixed &WideFixed::Double()
{
    uint64_t carry = 0;
    for (uint64_t &word : words_) {
        const uint64_t next = word >> 63;
        word = word << 1 | carry;
        carry = next;
    }
    assert(carry == 0);
    return *this;
}

WideFixed operator*(const WideFixed &a, const WideFixed &b)
{
    assert(a.words_.size() == b.words_.size());
    const size_t size = a.words_.size();
    std::vector<uint64_t> product(2 * size);
    for (size_t i = 0; i < size; ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < size; ++j) {
            const Wide term = Wide{a.words_[i]} * b.words_[j] + product[i + j] + carry;
            product[i + j] = Low(term);
            carry = High(term);
        }
        product[i + size] = carry;
    }
    // The words below the last place are dropped: rounding down.
    const size_t fractionWords = size - 1;
    WideFixed result(static_cast<int>(fractionWords));
    std::copy_n(product.begin() + fractionWords, size, result.words_.begin());
    assert(std::all_of(product.begin() + fractionWords + size, product.end(),
                       [](uint64_t w) { return w == 0; }));
    return result;
}

WideFixed operator/(const WideFixed &a, uint64_t divisor)
{
    WideFixed quotient(a.FractionWords());
    uint64_t remainder = 0;
    for (size_t i = a.words_.size(); i-- > 0;) {
        const Wide dividend = Wide{remainder} << 64 | a.words_[i];
        quotient.words_[i] = Low(dividend / divisor);
        remainder = Low(dividend % divisor);
    }
    return quotient;
}

std::strong_ordering operator<=>(const WideFixed &a, const WideFixed &b)
{
    assert(a.words_.size() == b.words_.size());
    return std::lexicographical_compare_three_way(a.words_.rbegin(), a.words_.rend(),
                                                  b.words_.rbegin(), b.words_.rend());
}

WideApproximation operator*(const WideApproximation &a, const WideApproximation &b)
{
    return {a.value * b.value, a.error + b.error + 1};
}

WideApproximation operator/(const WideApproximation &a, uint64_t divisor)
{
    // The error shrinks with the value; rounding down adds less than one ulp.
    return {a.value / divisor, (a.error + divisor - 1) / divisor + 1};
}
