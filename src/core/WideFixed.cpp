/*
 * Carries out multiword arithmetic on numbers whose words lie least significant first, the integer
 * word last. Sums and differences ripple a carry or borrow upwards through 128-bit intermediates,
 * products are formed at double length and cut back to size, and quotients run downwards from the
 * integer word through WordDivisor. The WideApproximation operators at the end do the same work on
 * the values and derive a new error bound beside them. Operands of a sum, difference, product or
 * ordering must have the same number of words. That, and a result that fits, is checked by
 * assertions alone.
 */
#include "core/WideFixed.h"

#include <algorithm>
#include <bit>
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
    one.words_.Span().back() = 1;
    return one;
}

WideFixed WideFixed::FromExpansion(std::span<const uint64_t> expansion, int fractionWords)
{
    WideFixed x(fractionWords);
    const int given = std::min(fractionWords, static_cast<int>(expansion.size()));
    // The first word given lands just below the integer word. With three fraction words and two
    // given, words 2 and 1 are filled and word 0 stays zero; surplus words are cut off, which
    // rounds down.
    for (int i = 0; i < given; ++i)
        x.words_.Span()[fractionWords - 1 - i] = expansion[i];
    return x;
}

WideFixed WideFixed::FromWords(std::span<const uint64_t> words, int fractionWords)
{
    WideFixed x(fractionWords);
    // The copy is bounded by the source alone, so at most fractionWords + 1 words may be given.
    std::ranges::copy(words, x.words_.Span().begin());
    return x;
}

bool WideFixed::IsZero() const
{
    return std::ranges::all_of(words_.Span(), [](uint64_t word) { return word == 0; });
}

// Unlike WordAt, this needs an index inside the number, as does SetBit.
bool WideFixed::Bit(int index) const
{
    return (words_.Span()[index / 64] >> (index % 64)) & 1;
}

void WideFixed::SetBit(int index)
{
    words_.Span()[index / 64] |= uint64_t{1} << (index % 64);
}

uint64_t WideFixed::WordAt(int index) const
{
    // Floor division, so that a negative index reads zeros below bit 0.
    const int word = index >= 0 ? index / 64 : -((63 - index) / 64);
    // The shift lies in 0 to 63 for negative indices too: index -1 gives word -1 and shift 63, so
    // the result is word 0 moved up by one bit.
    const int shift = index - 64 * word;
    const std::span<const uint64_t> words = words_.Span();
    const auto wordOrZero = [&](int i) { return i >= 0 && i < words_.Size() ? words[i] : 0; };
    const uint64_t low = wordOrZero(word) >> shift;
    // A shift of 0 is kept apart because shifting a 64-bit word by 64 is undefined.
    return shift == 0 ? low : low | wordOrZero(word + 1) << (64 - shift);
}

int WideFixed::HighestBit() const
{
    const std::span<const uint64_t> words = words_.Span();
    for (int i = words_.Size() - 1; i >= 0; --i) {
        if (words[i] != 0)
            return 64 * i + 63 - std::countl_zero(words[i]);
    }
    return -1;
}

bool WideFixed::AnyBitBelow(int index) const
{
    const std::span<const uint64_t> words = words_.Span();
    // Clamped so that an index past the top checks the whole number and reads no word beyond it.
    // Index 70 checks all of word 0, then the low 6 bits of word 1.
    const int whole = std::min(index / 64, words_.Size());
    if (std::any_of(words.begin(), words.begin() + whole, [](uint64_t w) { return w != 0; }))
        return true;
    const int rest = index % 64;
    return whole < words_.Size() && rest != 0 && (words[whole] & ((uint64_t{1} << rest) - 1)) != 0;
}

std::vector<uint64_t> WideFixed::Expansion() const
{
    const std::span<const uint64_t> words = words_.Span();
    // Skips the integer word, so a value of 1 or more loses its whole part here.
    return {words.rbegin() + 1, words.rend()};
}

WideFixed &WideFixed::operator+=(const WideFixed &other)
{
    assert(other.words_.Size() == words_.Size());
    const std::span<uint64_t> words = words_.Span();
    const std::span<const uint64_t> others = other.words_.Span();
    uint64_t carry = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // Both words are read before one is written, so adding a number to itself works. The carry
        // is at most 1.
        const Wide sum = Wide{words[i]} + others[i] + carry;
        words[i] = Low(sum);
        carry = High(sum);
    }
    assert(carry == 0);
    return *this;
}

WideFixed &WideFixed::operator-=(const WideFixed &other)
{
    assert(other.words_.Size() == words_.Size());
    const std::span<uint64_t> words = words_.Span();
    const std::span<const uint64_t> others = other.words_.Span();
    uint64_t borrow = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // The subtraction wraps modulo 2^128, so the high half is nonzero exactly when a borrow is
        // due: 0 - 1 leaves both halves all ones.
        const Wide difference = Wide{words[i]} - others[i] - borrow;
        words[i] = Low(difference);
        borrow = High(difference) != 0;
    }
    assert(borrow == 0);
    return *this;
}

WideFixed &WideFixed::AddUnits(uint64_t ulps)
{
    const std::span<uint64_t> words = words_.Span();
    // The units enter as a carry into the last place. After the first word the carry is at most 1,
    // and the loop ends once it is gone.
    uint64_t carry = ulps;
    for (size_t i = 0; i < words.size() && carry != 0; ++i) {
        const Wide sum = Wide{words[i]} + carry;
        words[i] = Low(sum);
        carry = High(sum);
    }
    assert(carry == 0);
    return *this;
}

WideFixed &WideFixed::SubtractUnits(uint64_t ulps)
{
    const std::span<uint64_t> words = words_.Span();
    uint64_t borrow = ulps;
    for (size_t i = 0; i < words.size() && borrow != 0; ++i) {
        const Wide difference = Wide{words[i]} - borrow;
        words[i] = Low(difference);
        borrow = High(difference) != 0;
    }
    assert(borrow == 0);
    return *this;
}

WideFixed &WideFixed::MultiplyByTwo()
{
    uint64_t carry = 0;
    for (uint64_t &word : words_.Span()) {
        const uint64_t next = word >> 63;
        word = word << 1 | carry;
        carry = next;
    }
    assert(carry == 0);
    return *this;
}

WideFixed operator*(const WideFixed &a, const WideFixed &b)
{
    assert(a.words_.Size() == b.words_.Size());
    const std::span<const uint64_t> as = a.words_.Span();
    const std::span<const uint64_t> bs = b.words_.Span();
    const size_t size = as.size();
    WideFixed::Words productWords(static_cast<int>(2 * size));
    const std::span<uint64_t> product = productWords.Span();
    for (size_t i = 0; i < size; ++i) {
        if (as[i] == 0) // as the integer word mostly is
            continue;
        uint64_t carry = 0;
        for (size_t j = 0; j < size; ++j) {
            // This cannot overflow: (2^64 - 1)^2 + 2(2^64 - 1) is exactly 2^128 - 1.
            const Wide term = Wide{as[i]} * bs[j] + product[i + j] + carry;
            product[i + j] = Low(term);
            carry = High(term);
        }
        // No earlier row has reached this word, so it is assigned, not added to; a skipped row
        // leaves it zero.
        product[i + size] = carry;
    }
    // The words below the last place are dropped: rounding down.
    assert(product.back() == 0);
    // The product has twice the fraction words, so the result starts that many words up. With one
    // fraction word, words 1 and 2 of the four are kept.
    const size_t fractionWords = size - 1;
    return WideFixed::FromWords(product.subspan(fractionWords, size),
                                static_cast<int>(fractionWords));
}

WideFixed operator/(const WideFixed &a, const WordDivisor &divisor)
{
    // Long division of the number shifted as the divisor is, one word at a
    // time from the top; shifting both leaves the quotient as it is.
    const int shift = divisor.Shift();
    const std::span<const uint64_t> words = a.words_.Span();
    WideFixed quotient(a.FractionWords());
    const std::span<uint64_t> quotients = quotient.words_.Span();
    // The bits a word loses to the shift, in two steps so that a shift of 0
    // loses none.
    const auto shiftedOut = [&](size_t i) { return words[i] >> 1 >> (63 - shift); };
    // Below 2^shift, so below the shifted divisor, whose top bit is set; each
    // remainder after it is below the divisor too.
    uint64_t remainder = shiftedOut(words.size() - 1);
    for (size_t i = words.size() - 1; i > 0; --i) {
        const uint64_t next = words[i] << shift | shiftedOut(i - 1);
        quotients[i] = divisor.DivideShifted(remainder, next, remainder);
    }
    // The last word has nothing below it to shift in, and the final remainder is dropped, rounding
    // down. For 1 / 3 with one fraction word, the shift is 62, the integer word leaves remainder
    // 2^62, and this step gives floor(2^64 / 3).
    quotients[0] = divisor.DivideShifted(remainder, words[0] << shift, remainder);
    return quotient;
}

bool operator==(const WideFixed &a, const WideFixed &b)
{
    return std::ranges::equal(a.words_.Span(), b.words_.Span());
}

std::strong_ordering operator<=>(const WideFixed &a, const WideFixed &b)
{
    assert(a.words_.Size() == b.words_.Size());
    const std::span<const uint64_t> as = a.words_.Span();
    const std::span<const uint64_t> bs = b.words_.Span();
    // Compared from the integer word down, since the first differing word from the top decides.
    return std::lexicographical_compare_three_way(as.rbegin(), as.rend(), bs.rbegin(), bs.rend());
}

WideApproximation operator*(const WideApproximation &a, const WideApproximation &b)
{
    return {a.value * b.value, a.error + b.error + 1};
}

WideApproximation operator/(const WideApproximation &a, const WordDivisor &divisor)
{
    // The error shrinks with the value; rounding down adds less than one ulp.
    const uint64_t value = divisor.Value();
    // The inherited error is divided rounding up, without a sum that could wrap: error 7 over
    // divisor 3 gives 2 + 1, and 1 more for the quotient's own rounding makes 4.
    return {a.value / divisor, a.error / value + (a.error % value != 0) + 1};
}
