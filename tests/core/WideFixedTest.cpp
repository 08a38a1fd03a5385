/*
 * Checks fixed-point division, multiplication and bit reads word for word. Random words, lowest
 * first, go both into the type under test and into a reference, a long division or GMP, and
 * WordsOf turns the result back into words for an exact comparison. Hand-picked bit patterns then
 * cover reads at uneven positions.
 */
#include "core/WideFixed.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

// floor(a b / 2^(64 fraction words)) through GMP.
std::vector<uint64_t> ProductWords(const std::vector<uint64_t> &a, const std::vector<uint64_t> &b)
{
    mpz_t x, y;
    mpz_inits(x, y, nullptr);
    mpz_import(x, a.size(), -1, sizeof(uint64_t), 0, 0, a.data());
    mpz_import(y, b.size(), -1, sizeof(uint64_t), 0, 0, b.data());
    mpz_mul(x, x, y);
    // The raw product has twice the fraction words of a factor; the shift drops one set, rounding
    // down. This needs a and b of equal length.
    mpz_fdiv_q_2exp(x, x, 64 * (a.size() - 1));
    std::vector<uint64_t> product(a.size()); // below 2, as the factors are
    // Export writes just the significant words, none for a zero product; the vector's zeros supply
    // the rest.
    mpz_export(product.data(), nullptr, -1, sizeof(uint64_t), 0, 0, x);
    mpz_clears(x, y, nullptr);
    return product;
}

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

} // namespace
