#include "core/PiExpansions.h"

#include "core/WideFixed.h"

namespace
{

// arctan(1/k) = sum over j of (-1)^j / ((2j + 1) k^(2j+1)), every power of 1/k
// and every term rounded down. A power is off by less than 2 ulps (its own
// rounding, and less than one carried over from the previous power, shrunk by
// k^2), so a term by less than 3. The terms decrease, so the rest after the
// first zero power is below that power's error, 2 ulps.
WideApproximation ArcTangentOfReciprocal(uint64_t k, int words)
{
    WideFixed added(words);
    WideFixed subtracted(words);
    uint64_t error = 2;
    WideFixed power = WideFixed::One(words) / k;
    for (uint64_t j = 0; !power.IsZero(); ++j) {
        (j % 2 == 0 ? added : subtracted) += power / (2 * j + 1);
        error += 3;
        power = power / (k * k);
    }
    return {added - subtracted, error};
}

// pi/4 = 4 arctan(1/5) - arctan(1/239).
WideApproximation QuarterPi(int words)
{
    const WideApproximation fifth = ArcTangentOfReciprocal(5, words);
    const WideApproximation ofTwoHundredThirtyNinth = ArcTangentOfReciprocal(239, words);
    WideFixed quadruple = fifth.value;
    quadruple.MultiplyByTwo().MultiplyByTwo();
    return {quadruple - ofTwoHundredThirtyNinth.value,
            4 * fifth.error + ofTwoHundredThirtyNinth.error};
}

// 1/(2p) for p in (1/2, 1), by binary long division, rounded down. With p
// within d of pi/4 the quotient is within d/(2 p pi/4) < d of 2/pi, and
// rounding down adds less than one ulp.
WideApproximation HalfReciprocal(const WideApproximation &p)
{
    const int bits = p.value.FractionBits();
    WideFixed remainder = WideFixed::One(p.value.FractionWords()) / 2;
    WideFixed quotient(p.value.FractionWords());
    for (int k = 1; k <= bits; ++k) { // remainder < p before each step
        remainder.MultiplyByTwo();
        if (remainder >= p.value) {
            remainder -= p.value;
            quotient.SetBit(bits - k);
        }
    }
    return {quotient, p.error + 1};
}

} // namespace

// Computed to one word more than asked. arctan(1/5) takes fewer than 14 terms
// per word and arctan(1/239) fewer than 5, so the error stays below 200 ulps
// per word, far below 2^64 of them, the unit of the last word asked for:
// cutting the extra word off leaves each expansion within two of those units.
PiExpansions ComputePiExpansions(int words)
{
    const WideApproximation quarterPi = QuarterPi(words + 1);
    const WideApproximation twoOverPi = HalfReciprocal(quarterPi);
    std::vector<uint64_t> quarterPiWords = quarterPi.value.Expansion();
    std::vector<uint64_t> twoOverPiWords = twoOverPi.value.Expansion();
    quarterPiWords.resize(words);
    twoOverPiWords.resize(words);
    return {twoOverPiWords, quarterPiWords};
}
