#include "core/WideFixed.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

using Wide = unsigned __int128;

std::vector<uint64_t> WordsOf(const WideFixed &x)
{
    // One entry more than the fraction words: the last one is the integer word, the order
    // FromWords takes.
    std::vector<uint64_t> words(x.FractionWords() + 1);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = x.WordAt(64 * static_cast<int>(i));
    return words;
}

// Word by word with the compiler's division of 128 bits by 64.
std::vector<uint64_t> QuotientWords(const std::vector<uint64_t> &words, uint64_t divisor)
{
    std::vector<uint64_t> quotient(words.size());
    Wide remainder = 0;
    // Works from the highest word down. The remainder stays below the divisor, so each partial
    // quotient fits in 64 bits and the cast drops nothing. The divisor must not be zero.
    for (size_t i = words.size(); i-- > 0;) {
        const Wide dividend = remainder << 64 | words[i];
        quotient[i] = static_cast<uint64_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
    return quotient;
}

// floor(a b / 2^(64 fraction words)) through GMP, for a product below 2^64.
std::vector<uint64_t> ProductWords(const std::vector<uint64_t> &a, const std::vector<uint64_t> &b)
{
    mpz_t x, y;
    mpz_inits(x, y, nullptr);
    mpz_import(x, a.size(), -1, sizeof(uint64_t), 0, 0, a.data());
    mpz_import(y, b.size(), -1, sizeof(uint64_t), 0, 0, b.data());
    mpz_mul(x, x, y);
    mpz_fdiv_q_2exp(x, x, 64 * (a.size() - 1));
    std::vector<uint64_t> product(a.size());
    mpz_export(product.data(), nullptr, -1, sizeof(uint64_t), 0, 0, x);
    mpz_clears(x, y, nullptr);
    return product;
}

// Fractions of these many words: the numbers' words held in place up to 17,
// a product's twice as many, and beyond that allocated.
constexpr int kSizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 16, 17};

class WideFixedTest : public testing::Test
{
protected:
    // Below 2 with an integer word of 0 or 1, or below 1.
    std::vector<uint64_t> RandomWords(int fractionWords, bool belowOne)
    {
        std::vector<uint64_t> words(fractionWords + 1);
        for (uint64_t &word : words)
            word = random_();
        if (random_() % 4 == 0) // runs of ones and zeros, where carries go far
            words[random_() % words.size()] = random_() % 2 ? ~uint64_t{0} : 0;
        // Must come last, since the run above may have landed in the integer word.
        words.back() = belowOne ? 0 : words.back() & 1;
        return words;
    }

    std::mt19937_64 random_{20240601};
};

TEST_F(WideFixedTest, DivisionByAWordIsExactlyRoundedDown)
{
    const uint64_t divisors[] = {1,
                                 2,
                                 3,
                                 6,
                                 7,
                                 0xFFFFFFFF,
                                 0x100000000,
                                 0x100000001,
                                 0x7FFFFFFFFFFFFFFF,
                                 0x8000000000000000,
                                 0xFFFFFFFFFFFFFFFF};
    for (int round = 0; round < 2000; ++round) {
        // Five widths and eleven divisors share no factor, so 55 rounds pair each divisor with
        // each width.
        const std::vector<uint64_t> words = RandomWords(1 + round % 5, false);
        const WideFixed x = WideFixed::FromWords(words, static_cast<int>(words.size()) - 1);
        // The shift varies the divisor's length and can leave zero, which the "| 1" below
        // prevents.
        const uint64_t randomDivisor = random_() >> (random_() % 64);
        for (const uint64_t divisor : {divisors[round % std::size(divisors)], randomDivisor | 1}) {
            SCOPED_TRACE(testing::Message() << "divisor " << divisor << ", round " << round);
            EXPECT_EQ(WordsOf(x / divisor), QuotientWords(words, divisor));
        }
    }
}

TEST_F(WideFixedTest, ProductIsExactlyRoundedDown)
{
    for (int round = 0; round < 2000; ++round) {
        const int fractionWords = 1 + round % 5;
        const std::vector<uint64_t> a = RandomWords(fractionWords, round % 2 == 0);
        // With b below 1 and a below 2 the product stays below 2, as ProductWords requires.
        const std::vector<uint64_t> b = RandomWords(fractionWords, true);
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(WordsOf(WideFixed::FromWords(a, fractionWords) *
                          WideFixed::FromWords(b, fractionWords)),
                  ProductWords(a, b));
    }
}

TEST(WideFixedBitsTest, ReadAcrossWordsAndBeyondTheEnds)
{
    // 1 + 2^-1 + 2^-64 + 2^-128 with two words after the point: bits 0, 64, 127, 128.
    const WideFixed x = WideFixed::FromWords(std::vector<uint64_t>{1, 0x8000000000000001, 1}, 2);
    EXPECT_EQ(x.HighestBit(), 128);
    EXPECT_EQ(x.WordAt(0), 1u);
    // Position 100 covers bits 100 to 163, so the two bits land at 27 and 28.
    EXPECT_EQ(x.WordAt(100), uint64_t{0x3} << 27); // bits 127, 128
    EXPECT_EQ(x.WordAt(-10), uint64_t{1} << 10);   // zeros below bit 0
    EXPECT_EQ(x.WordAt(120), uint64_t{0x3} << 7);  // zeros above the integer word
    EXPECT_EQ(x.WordAt(192), 0u);
    EXPECT_TRUE(x.AnyBitBelow(1));
    // The 2 in word 1 is bit 65, and the limit itself is not counted: 65 misses it, 66 finds it.
    EXPECT_FALSE(WideFixed::FromWords(std::vector<uint64_t>{0, 2, 0}, 2).AnyBitBelow(65));
    EXPECT_TRUE(WideFixed::FromWords(std::vector<uint64_t>{0, 2, 0}, 2).AnyBitBelow(66));
    EXPECT_EQ(WideFixed(3).HighestBit(), -1);
}

// Products whose right factor is 1 or more, and left factors with an integer
// word too: allowed as long as the product stays below 2^64.
TEST_F(WideFixedTest, ProductsOfFactorsOfOneAndMoreAreExactlyRoundedDown)
{
    for (int round = 0; round < 2000; ++round) {
        const int fractionWords = kSizes[round % std::size(kSizes)];
        std::vector<uint64_t> a = RandomWords(fractionWords, true);
        std::vector<uint64_t> b = RandomWords(fractionWords, true);
        // Integer words below 2^s and 2^(63 - s): the product stays below 2^63.
        const int s = static_cast<int>(random_() % 63);
        a.back() = s == 0 ? 0 : random_() >> (64 - s);
        b.back() = std::max<uint64_t>(random_() >> (s + 1), 1);
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(WordsOf(WideFixed::FromWords(a, fractionWords) *
                          WideFixed::FromWords(b, fractionWords)),
                  ProductWords(a, b));
    }
}

// --- Each operation's contract on its own, against GMP ----------------------

// An integer of GMP's for the length of a scope.
class Integer
{
public:
    Integer() { mpz_init(value_); }
    // A number in units of its last place.
    explicit Integer(const WideFixed &x) : Integer()
    {
        const std::vector<uint64_t> words = WordsOf(x);
        mpz_import(value_, words.size(), -1, sizeof(uint64_t), 0, 0, words.data());
    }
    ~Integer() { mpz_clear(value_); }
    Integer(const Integer &) = delete;
    Integer &operator=(const Integer &) = delete;
    mpz_ptr get() { return value_; }
    mpz_srcptr get() const { return value_; }

private:
    mpz_t value_;
};

// An integer in hexadecimal digits, for a failure's trace.
std::string Hex(mpz_srcptr x)
{
    std::string text(mpz_sizeinbase(x, 16) + 2, '\0');
    mpz_get_str(text.data(), 16, x);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// x := word, whatever the width of GMP's own unsigned long.
void SetWord(mpz_ptr x, uint64_t word)
{
    mpz_import(x, 1, -1, sizeof word, 0, 0, &word);
}

// The bits index .. index + 63 of a nonnegative integer, zeros below bit 0.
uint64_t WordOf(mpz_srcptr x, int index)
{
    Integer shifted;
    if (index >= 0)
        mpz_fdiv_q_2exp(shifted.get(), x, static_cast<mp_bitcnt_t>(index));
    else
        mpz_mul_2exp(shifted.get(), x, static_cast<mp_bitcnt_t>(-index));
    mpz_fdiv_r_2exp(shifted.get(), shifted.get(), 64);
    uint64_t word = 0;
    mpz_export(&word, nullptr, -1, sizeof word, 0, 0, shifted.get());
    return word;
}

// The number of so many units of the last place, which must fit.
WideFixed FixedOf(mpz_srcptr ulps, int fractionWords)
{
    std::vector<uint64_t> words(fractionWords + 1);
    EXPECT_LE(mpz_sizeinbase(ulps, 2), 64 * words.size());
    mpz_export(words.data(), nullptr, -1, sizeof(uint64_t), 0, 0, ulps);
    return WideFixed::FromWords(words, fractionWords);
}

// Whether an integer is below 2^64 in units of 2^-bits: below the integer
// word's limit.
bool FitsBelowTwoToThe64(mpz_srcptr x, int bits)
{
    return mpz_sgn(x) >= 0 && mpz_sizeinbase(x, 2) <= static_cast<size_t>(64 + bits);
}

// Numbers where carries and borrows run across every word, the highest bit
// lies in one word or another (the lowest among them) and the integer word is
// 0, 1 or large.
std::vector<std::vector<uint64_t>> EdgeWords(int fractionWords)
{
    const size_t size = fractionWords + 1;
    const uint64_t ones = ~uint64_t{0};
    const auto with = [size](std::initializer_list<std::pair<size_t, uint64_t>> set,
                             uint64_t fractionFill = 0, uint64_t integer = 0) {
        std::vector<uint64_t> words(size, fractionFill);
        words.back() = integer;
        for (const auto &[index, word] : set)
            words[index] = word;
        return words;
    };
    std::vector<std::vector<uint64_t>> edges = {
        with({}),                                 // zero
        with({{0, 1}}),                           // one ulp
        with({{0, uint64_t{1} << 63}}),           // the top bit of the lowest word
        with({{0, ones}}),                        // the lowest word full
        with({}, ones),                           // 1 - ulp
        with({}, 0, 1),                           // 1
        with({{0, 1}}, 0, 1),                     // 1 + ulp
        with({}, 0x5555555555555555),             // alternating bits
        with({}, 0xAAAAAAAAAAAAAAAA, 1),          // the other way, above 1
        with({}, ones, 2),                        // 3 - ulp
        with({}, 0, 0x7FFFFFFFFFFFFFFF),          // 2^63 - 1
        with({{0, 1}}, 0, uint64_t{1} << 63),     // 2^63 + ulp
        with({}, ones, ones),                     // 2^64 - ulp, the largest
        with({{size - 2, uint64_t{1} << 63}}, 0), // 1/2
    };
    for (size_t word = 1; word + 1 < size; ++word) {
        edges.push_back(with({{word, uint64_t{1} << 63}})); // the top bit of each word
        edges.push_back(with({{word, 0}}, ones));           // a zero word amid ones
    }
    return edges;
}

const uint64_t kEdgeDivisors[] = {
    1, 2, 3, 6, 10, 0xFFFFFFFF, 0x100000001, 0x8000000000000000, 0xFFFFFFFFFFFFFFFF};
const uint64_t kEdgeUnits[] = {0, 1, 2, 0x8000000000000000, 0xFFFFFFFFFFFFFFFF};

// Every pair of edge numbers through every operation whose contract allows
// them, against the same operation on integers counting units of the last
// place.
TEST(WideFixedContractTest, EdgeOperandsOfEveryOperation)
{
    for (const int n : {1, 2, 3, 8, 16, 17}) {
        const int bits = 64 * n;
        const std::vector<std::vector<uint64_t>> edges = EdgeWords(n);
        for (const std::vector<uint64_t> &aWords : edges) {
            const WideFixed a = WideFixed::FromWords(aWords, n);
            const Integer x(a);
            Integer expected;
            SCOPED_TRACE(testing::Message() << n << " words, a = " << Hex(x.get()));
            for (const uint64_t units : kEdgeUnits) {
                SCOPED_TRACE(testing::Message() << units << " units");
                SetWord(expected.get(), units);
                mpz_add(expected.get(), expected.get(), x.get());
                if (FitsBelowTwoToThe64(expected.get(), bits)) {
                    EXPECT_EQ(WordsOf(WideFixed(a).AddUnits(units)),
                              WordsOf(FixedOf(expected.get(), n)));
                }
                SetWord(expected.get(), units);
                mpz_sub(expected.get(), x.get(), expected.get());
                if (mpz_sgn(expected.get()) >= 0) {
                    EXPECT_EQ(WordsOf(WideFixed(a).SubtractUnits(units)),
                              WordsOf(FixedOf(expected.get(), n)));
                }
            }
            mpz_mul_2exp(expected.get(), x.get(), 1);
            if (FitsBelowTwoToThe64(expected.get(), bits)) {
                EXPECT_EQ(WordsOf(WideFixed(a).MultiplyByTwo()),
                          WordsOf(FixedOf(expected.get(), n)));
            }
            for (const uint64_t divisor : kEdgeDivisors) {
                SCOPED_TRACE(testing::Message() << "divided by " << divisor);
                Integer d;
                SetWord(d.get(), divisor);
                mpz_fdiv_q(expected.get(), x.get(), d.get());
                EXPECT_EQ(WordsOf(a / divisor), WordsOf(FixedOf(expected.get(), n)));
            }
            for (const std::vector<uint64_t> &bWords : edges) {
                const WideFixed b = WideFixed::FromWords(bWords, n);
                const Integer y(b);
                SCOPED_TRACE(testing::Message() << "b = " << Hex(y.get()));
                const int order = mpz_cmp(x.get(), y.get());
                EXPECT_EQ(a <=> b, order < 0    ? std::strong_ordering::less
                                   : order == 0 ? std::strong_ordering::equal
                                                : std::strong_ordering::greater);
                EXPECT_EQ(a == b, order == 0);
                mpz_add(expected.get(), x.get(), y.get());
                if (FitsBelowTwoToThe64(expected.get(), bits)) {
                    EXPECT_EQ(WordsOf(a + b), WordsOf(FixedOf(expected.get(), n)));
                }
                if (order >= 0) {
                    mpz_sub(expected.get(), x.get(), y.get());
                    EXPECT_EQ(WordsOf(a - b), WordsOf(FixedOf(expected.get(), n)));
                }
                mpz_mul(expected.get(), x.get(), y.get());
                mpz_fdiv_q_2exp(expected.get(), expected.get(), bits);
                if (FitsBelowTwoToThe64(expected.get(), bits)) {
                    EXPECT_EQ(WordsOf(a * b), WordsOf(FixedOf(expected.get(), n)));
                }
            }
        }
    }
}

TEST(WideFixedContractTest, OneZeroAndExpansions)
{
    for (const int n : {1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << n << " words");
        EXPECT_TRUE(WideFixed(n).IsZero());
        EXPECT_EQ(WideFixed(n).HighestBit(), -1);
        EXPECT_EQ(WideFixed(n).FractionBits(), 64 * n);
        const WideFixed one = WideFixed::One(n);
        EXPECT_FALSE(one.IsZero());
        EXPECT_EQ(one.HighestBit(), 64 * n);
        EXPECT_EQ(one.Expansion(), std::vector<uint64_t>(n, 0));
        EXPECT_EQ(WideFixed(one).SubtractUnits(1).Expansion(), std::vector<uint64_t>(n, ~0ull));
        // Most significant first, as far as the expansion goes; a longer one is cut off.
        std::vector<uint64_t> expansion(n + 2);
        for (int i = 0; i < n + 2; ++i)
            expansion[i] = 0x1111111111111111 * static_cast<uint64_t>(i + 1);
        const WideFixed cut = WideFixed::FromExpansion(expansion, n);
        EXPECT_EQ(cut.Expansion(), std::vector<uint64_t>(expansion.begin(), expansion.begin() + n));
        EXPECT_EQ(cut.WordAt(64 * n), 0u);
        EXPECT_EQ(cut.WordAt(64 * (n - 1)), expansion[0]);
        EXPECT_EQ(cut.WordAt(0), expansion[n - 1]);
        const WideFixed shortOne = WideFixed::FromExpansion(std::vector<uint64_t>{7}, n);
        EXPECT_EQ(shortOne.WordAt(64 * (n - 1)), 7u);
        EXPECT_EQ(shortOne.HighestBit(), 64 * (n - 1) + 2);
        // From words, least significant first; the integer word is the last.
        const WideFixed fromWords = WideFixed::FromWords(std::vector<uint64_t>{5}, n);
        EXPECT_EQ(fromWords.HighestBit(), 2);
        EXPECT_EQ(fromWords.Expansion().back(), 5u);
    }
}

// A single bit in every place, the lowest word's included: where it is found,
// read and counted.
TEST(WideFixedBitsTest, EverySingleBitIsFoundWhereverItIs)
{
    for (const int n : {1, 2, 3}) {
        const int total = 64 * (n + 1);
        for (int index = 0; index < total; ++index) {
            SCOPED_TRACE(testing::Message() << n << " words, bit " << index);
            WideFixed x(n);
            x.SetBit(index);
            EXPECT_FALSE(x.IsZero());
            EXPECT_EQ(x.HighestBit(), index);
            std::vector<int> bits, expectedBits;
            for (int j = 0; j < total; ++j) {
                bits.push_back(x.Bit(j));
                expectedBits.push_back(j == index);
            }
            EXPECT_EQ(bits, expectedBits);
            std::vector<uint64_t> words, expectedWords;
            for (int k = -70; k <= total + 70; ++k) {
                words.push_back(x.WordAt(k));
                const int offset = index - k;
                expectedWords.push_back(offset >= 0 && offset < 64 ? uint64_t{1} << offset : 0);
            }
            EXPECT_EQ(words, expectedWords);
            std::vector<int> below, expectedBelow;
            for (int k = 0; k <= total; ++k) {
                below.push_back(x.AnyBitBelow(k));
                expectedBelow.push_back(index < k);
            }
            EXPECT_EQ(below, expectedBelow);
            std::vector<uint64_t> expansion(n);
            if (index < 64 * n)
                expansion[n - 1 - index / 64] = uint64_t{1} << (index % 64);
            EXPECT_EQ(x.Expansion(), expansion);
            // A bit below the highest changes nothing of it.
            x.SetBit(0);
            EXPECT_EQ(x.HighestBit(), index);
        }
    }
}

TEST_F(WideFixedTest, BitQueriesOfRandomNumbersMatchGmp)
{
    for (int round = 0; round < 300; ++round) {
        const int n = kSizes[round % std::size(kSizes)];
        const int total = 64 * (n + 1);
        std::vector<uint64_t> words = RandomWords(n, false);
        words.back() = random_();
        // Often only the lower words are set, down to the lowest alone.
        std::fill(words.begin() + static_cast<int>(random_() % words.size()) + 1, words.end(),
                  round % 2 ? 0 : words.back());
        const WideFixed x = WideFixed::FromWords(words, n);
        const Integer reference(x);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << Hex(reference.get()));
        const bool zero = mpz_sgn(reference.get()) == 0;
        EXPECT_EQ(x.IsZero(), zero);
        EXPECT_EQ(x.HighestBit(),
                  zero ? -1 : static_cast<int>(mpz_sizeinbase(reference.get(), 2)) - 1);
        const int lowest = zero ? total : static_cast<int>(mpz_scan1(reference.get(), 0));
        for (int k = -70; k <= total + 70; ++k) {
            ASSERT_EQ(x.WordAt(k), WordOf(reference.get(), k)) << "WordAt(" << k << ")";
            if (k >= 0 && k < total) {
                ASSERT_EQ(x.Bit(k), mpz_tstbit(reference.get(), k) != 0) << "Bit(" << k << ")";
            }
            if (k >= 0 && k <= total) {
                ASSERT_EQ(x.AnyBitBelow(k), lowest < k) << "AnyBitBelow(" << k << ")";
            }
        }
    }
}

TEST(WordDivisorTest, DividesTwoWordsByOneExactly)
{
    std::mt19937_64 random(20240615);
    std::vector<uint64_t> divisors(std::begin(kEdgeDivisors), std::end(kEdgeDivisors));
    divisors.push_back(0x7FFFFFFFFFFFFFFF);
    divisors.push_back(0x8000000000000001);
    for (int i = 0; i < 200; ++i)
        divisors.push_back(random() >> (random() % 64) | 1);
    for (const uint64_t divisor : divisors) {
        const WordDivisor word(divisor);
        SCOPED_TRACE(testing::Message() << "divisor " << divisor);
        EXPECT_EQ(word.Value(), divisor);
        ASSERT_EQ(word.Shift(), std::countl_zero(divisor));
        const uint64_t shifted = divisor << word.Shift();
        for (const uint64_t high :
             {uint64_t{0}, uint64_t{1}, shifted >> 1, shifted - 1, random() % shifted}) {
            for (const uint64_t low : {uint64_t{0}, uint64_t{1}, uint64_t{1} << 63, ~uint64_t{0},
                                       shifted - 1, shifted, random()}) {
                const Wide dividend = Wide{high} << 64 | low;
                uint64_t remainder = 0;
                const uint64_t quotient = word.DivideShifted(high, low, remainder);
                EXPECT_EQ(quotient, static_cast<uint64_t>(dividend / shifted))
                    << high << ":" << low;
                EXPECT_EQ(remainder, static_cast<uint64_t>(dividend % shifted))
                    << high << ":" << low;
            }
        }
    }
}

// A zero divisor has no reciprocal, and a high word from the shifted divisor
// up a quotient beyond one word: both stop at their assertion.
TEST(WordDivisorDeathTest, TakesNoZeroAndNoHighWordFromTheDivisorUp)
{
    volatile uint64_t zero = 0;
    EXPECT_DEATH({ const WordDivisor divisor(zero); }, "Assertion");
    const WordDivisor three(3); // 3 << 62 once shifted
    uint64_t remainder = 0;
    EXPECT_EQ(three.DivideShifted((uint64_t{3} << 62) - 1, ~uint64_t{0}, remainder), ~uint64_t{0});
    EXPECT_EQ(remainder, (uint64_t{3} << 62) - 1);
    EXPECT_DEATH(three.DivideShifted(uint64_t{3} << 62, 0, remainder), "Assertion");
}

// --- The error bounds of the approximations ---------------------------------

// An approximation of a number known exactly, the exact value in units of
// 2^-64 ulp: one word beyond the value's last place. The exact value lies
// `offset` ulps and `extra` 2^-64 ulp from the value.
struct KnownApproximation {
    KnownApproximation(const WideFixed &value, uint64_t error, int64_t offset, uint64_t extra = 0)
        : approximation{value, error}
    {
        const Integer ulps(value);
        Integer shift;
        mpz_set_si(shift.get(), offset);
        mpz_add(exact.get(), ulps.get(), shift.get());
        mpz_mul_2exp(exact.get(), exact.get(), 64);
        SetWord(shift.get(), extra);
        mpz_add(exact.get(), exact.get(), shift.get());
    }

    WideApproximation approximation;
    Integer exact;
};

// Whether the exact value lies within the result's error bound, and whether
// it lies beyond a bound one ulp smaller. The exact value is given in units
// of 2^-scaleBits ulp of the result, times `divisor`.
struct BoundCheck {
    bool holds;
    bool oneLessFails;
};

BoundCheck CheckBound(const WideApproximation &result, mpz_srcptr exact, int scaleBits,
                      uint64_t divisor = 1)
{
    Integer unit; // one ulp of the result
    SetWord(unit.get(), divisor);
    mpz_mul_2exp(unit.get(), unit.get(), static_cast<mp_bitcnt_t>(scaleBits));
    const Integer value(result.value);
    Integer distance;
    mpz_mul(distance.get(), value.get(), unit.get());
    mpz_sub(distance.get(), distance.get(), exact);
    mpz_abs(distance.get(), distance.get());
    Integer bound;
    const uint64_t error = result.error;
    SetWord(bound.get(), error);
    mpz_mul(bound.get(), bound.get(), unit.get());
    const bool holds = mpz_cmp(distance.get(), bound.get()) <= 0;
    mpz_sub(bound.get(), bound.get(), unit.get());
    return {holds, error > 0 && mpz_cmp(distance.get(), bound.get()) > 0};
}

// A product against the exact product of the exact values: those count units
// of 2^-(64 n + 64), their product units of 2^-(128 n + 128), that is of
// 2^-(64 n + 128) ulp of the product.
BoundCheck ProductBound(const KnownApproximation &a, const KnownApproximation &b)
{
    const WideApproximation product = a.approximation * b.approximation;
    Integer exact;
    mpz_mul(exact.get(), a.exact.get(), b.exact.get());
    return CheckBound(product, exact.get(), 64 * product.value.FractionWords() + 128);
}

// A quotient against the exact value's quotient: the exact value counts units
// of 2^-64 ulp, times the divisor.
BoundCheck QuotientBound(const KnownApproximation &a, uint64_t divisor)
{
    return CheckBound(a.approximation / divisor, a.exact.get(), 64, divisor);
}

// 1 - ulps units of the last place.
WideFixed BelowOne(int fractionWords, mpz_srcptr ulps)
{
    const Integer one(WideFixed::One(fractionWords));
    Integer value;
    mpz_sub(value.get(), one.get(), ulps);
    return FixedOf(value.get(), fractionWords);
}

// The worst case of a product: both values 2^(32 n) - 1 ulps below 1, so
// that the part of their product rounded off is nearly one ulp, and the
// exact values above them by their whole errors, so that these add to it.
TEST(WideApproximationTest, ProductBoundHoldsAndIsReachedWithinAnUlp)
{
    const std::pair<uint64_t, uint64_t> errors[] = {{0, 0}, {1, 0},    {0, 1},    {2, 2},
                                                    {7, 3}, {1000, 5}, {5, 1000}, {1u << 20, 1}};
    for (const int n : {1, 2, 3, 4}) {
        Integer gap;
        mpz_set_ui(gap.get(), 1);
        mpz_mul_2exp(gap.get(), gap.get(), static_cast<mp_bitcnt_t>(32 * n));
        mpz_sub_ui(gap.get(), gap.get(), 1);
        const WideFixed value = BelowOne(n, gap.get());
        for (const auto &[aError, bError] : errors) {
            SCOPED_TRACE(testing::Message()
                         << n << " words, errors " << aError << " and " << bError);
            const KnownApproximation a(value, aError, static_cast<int64_t>(aError));
            const KnownApproximation b(value, bError, static_cast<int64_t>(bError));
            const BoundCheck check = ProductBound(a, b);
            EXPECT_TRUE(check.holds);
            EXPECT_TRUE(check.oneLessFails);
        }
    }
}

TEST_F(WideFixedTest, ProductBoundHoldsForRandomApproximations)
{
    for (int round = 0; round < 2000; ++round) {
        const int n = kSizes[round % std::size(kSizes)];
        // The exact value within the error, on either side.
        const auto randomFactor = [&] {
            const WideFixed value = WideFixed::FromWords(RandomWords(n, true), n);
            const uint64_t error = random_() % 3 == 0 ? 0 : random_() >> (44 + random_() % 20);
            if (error == 0)
                return KnownApproximation(value, 0, 0);
            const int64_t offset =
                static_cast<int64_t>(random_() % (2 * error)) - static_cast<int64_t>(error);
            return KnownApproximation(value, error, offset, random_());
        };
        const KnownApproximation factors[] = {randomFactor(), randomFactor()};
        // The right factor's exact value at most 1, the left one's at least 0.
        Integer limit(WideFixed::One(n));
        mpz_mul_2exp(limit.get(), limit.get(), 64);
        if (mpz_cmp(factors[1].exact.get(), limit.get()) > 0 || mpz_sgn(factors[0].exact.get()) < 0)
            continue;
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_TRUE(ProductBound(factors[0], factors[1]).holds);
    }
}

// The worst case of a quotient: the value one below a multiple of the
// divisor, whose rounding down loses (d - 1)/d ulp, and the exact value
// above it by its whole error. The bound, ceil(error/d) + 1, is then
// reached within an ulp unless d is 1 (which is exact) or the error leaves
// a remainder of 1.
TEST_F(WideFixedTest, QuotientBoundHoldsAndIsReachedWithinAnUlp)
{
    for (const int n : {1, 2, 3}) {
        for (const uint64_t divisor :
             {uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{7}, uint64_t{12}, uint64_t{240},
              uint64_t{0x100000001}, uint64_t{0x8000000000000000}, ~uint64_t{0}}) {
            for (const uint64_t error :
                 {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{5}, divisor - 1,
                  divisor, divisor + 2, 2 * divisor + 2, uint64_t{1000003}, uint64_t{1} << 40}) {
                if (error > uint64_t{1} << 62) // an offset of int64_t, and no wrap-around
                    continue;
                SCOPED_TRACE(testing::Message()
                             << n << " words, divisor " << divisor << ", error " << error);
                std::vector<uint64_t> words = RandomWords(n, false);
                words.back() = random_() >> 2;
                Integer value(WideFixed::FromWords(words, n));
                const uint64_t remainder = mpz_fdiv_ui(value.get(), divisor);
                mpz_sub_ui(value.get(), value.get(), remainder);
                mpz_add_ui(value.get(), value.get(), divisor - 1);
                const KnownApproximation a(FixedOf(value.get(), n), error,
                                           static_cast<int64_t>(error));
                const BoundCheck check = QuotientBound(a, divisor);
                EXPECT_TRUE(check.holds);
                if (divisor > 1 && error % divisor != 1) {
                    EXPECT_TRUE(check.oneLessFails);
                }
            }
        }
    }
}

TEST_F(WideFixedTest, QuotientBoundHoldsForRandomApproximations)
{
    for (int round = 0; round < 2000; ++round) {
        const int n = kSizes[round % std::size(kSizes)];
        const WideFixed value = WideFixed::FromWords(RandomWords(n, false), n);
        const uint64_t error = random_() % 3 == 0 ? 0 : random_() >> (random_() % 64);
        const uint64_t divisor = random_() >> (random_() % 64) | 1;
        const int64_t offset =
            error == 0
                ? 0
                : static_cast<int64_t>(random_() % std::min<uint64_t>(2 * error, 1ull << 62)) -
                      static_cast<int64_t>(std::min<uint64_t>(error, 1ull << 61));
        const KnownApproximation a(value, error, offset, error == 0 ? 0 : random_());
        if (mpz_sgn(a.exact.get()) < 0)
            continue;
        SCOPED_TRACE(testing::Message() << "round " << round << ", divisor " << divisor);
        EXPECT_TRUE(QuotientBound(a, divisor).holds);
    }
}

} // namespace
