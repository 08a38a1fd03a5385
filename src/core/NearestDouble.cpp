#include "core/NearestDouble.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{

// A natural number in 32-bit limbs, the lowest first, without high zero limbs.
class Natural
{
public:
    void MultiplyAdd(uint32_t factor, uint32_t addend)
    {
        uint64_t carry = addend;
        for (uint32_t &limb : limbs_) {
            carry += uint64_t(limb) * factor;
            limb = uint32_t(carry);
            carry >>= 32;
        }
        if (carry != 0)
            limbs_.push_back(uint32_t(carry));
    }

    void MultiplyByPowerOfTen(int64_t power)
    {
        for (; power >= 9; power -= 9)
            MultiplyAdd(1'000'000'000, 0);
        for (; power > 0; --power)
            MultiplyAdd(10, 0);
    }

    void ShiftLeft(int64_t bits)
    {
        limbs_.insert(limbs_.begin(), size_t(bits / 32), 0);
        const int partial = int(bits % 32);
        if (partial == 0)
            return;
        uint32_t carry = 0;
        for (uint32_t &limb : limbs_) {
            const uint32_t next = limb >> (32 - partial);
            limb = limb << partial | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }

    int64_t BitLength() const
    {
        return limbs_.empty() ? 0 : int64_t(limbs_.size() - 1) * 32 + std::bit_width(limbs_.back());
    }

    bool IsZero() const { return limbs_.empty(); }

    friend bool operator<(const Natural &a, const Natural &b)
    {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size();
        return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                            b.limbs_.rend());
    }

    // Needs b <= *this.
    void Subtract(const Natural &b)
    {
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t difference =
                int64_t(limbs_[i]) - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
            borrow = difference < 0;
            limbs_[i] = uint32_t(difference + (borrow << 32));
        }
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

private:
    std::vector<uint32_t> limbs_;
};

// floor(dividend / divisor) for a quotient below 2^bits (bits <= 63); the
// remainder is left in dividend.
uint64_t SmallQuotient(Natural &dividend, const Natural &divisor, int bits)
{
    uint64_t quotient = 0;
    for (int bit = bits - 1; bit >= 0; --bit) {
        Natural shifted = divisor;
        shifted.ShiftLeft(bit);
        if (!(dividend < shifted)) {
            dividend.Subtract(shifted);
            quotient |= uint64_t(1) << bit;
        }
    }
    return quotient;
}

// The digits without the full stop and the power of ten of the last one.
struct DecimalDigits {
    std::string digits;
    int64_t lastPower = 0;
};

// The exponent's digits are held within ±10^15, far beyond any double.
int64_t Exponent(std::string_view text)
{
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int64_t magnitude = 0;
    for (; i < text.size() && magnitude < 1'000'000'000'000'000; ++i)
        magnitude = magnitude * 10 + (text[i] - '0');
    return negative ? -magnitude : magnitude;
}

DecimalDigits Split(std::string_view text)
{
    DecimalDigits split;
    const size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
    bool afterPoint = false;
    for (const char c : text.substr(0, exponentAt)) {
        if (c == '.') {
            afterPoint = true;
        } else if (!split.digits.empty() || c != '0') {
            split.digits.push_back(c);
            split.lastPower -= afterPoint;
        } else {
            split.lastPower -= afterPoint;
        }
    }
    if (exponentAt < text.size())
        split.lastPower += Exponent(text.substr(exponentAt + 1));
    return split;
}

constexpr int kMantissaBits = 53;
constexpr int kLowestPower = -1074; // the lowest denormal's
constexpr int kHighestExponent = 1023;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The double nearest q × 2^scale, q of 55 or 56 bits and not exact when
// inexact, ties to even; 0 or infinity out of range.
double Rounded(uint64_t q, int64_t scale, bool inexact)
{
    const int64_t exponent = std::bit_width(q) - 1 + scale;
    const int64_t kept = std::max<int64_t>(exponent - (kMantissaBits - 1), kLowestPower);
    const int64_t shift = kept - scale; // at least 2
    if (shift > 63)
        return 0.0;
    uint64_t mantissa = q >> shift;
    const uint64_t rest = q & ((uint64_t(1) << shift) - 1), half = uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0)))
        ++mantissa;
    int64_t power = kept;
    if (mantissa >> kMantissaBits != 0) {
        mantissa >>= 1;
        ++power;
    }
    if (mantissa >> (kMantissaBits - 1) == 0) // a denormal or zero
        return std::bit_cast<double>(mantissa);
    const int64_t biased = power + (kMantissaBits - 1) + kHighestExponent;
    if (biased >= 2 * kHighestExponent + 1)
        return std::bit_cast<double>(uint64_t(2 * kHighestExponent + 1) << (kMantissaBits - 1));
    const uint64_t fraction = mantissa & ((uint64_t(1) << (kMantissaBits - 1)) - 1);
    return std::bit_cast<double>(uint64_t(biased) << (kMantissaBits - 1) | fraction);
}

// The magnitude of digits × 10^lastPower, nonzero digits.
double NearestMagnitude(const DecimalDigits &decimal)
{
    // Beyond these the value is far outside the doubles' range; the bounds
    // keep the numbers below small.
    const int64_t leadingPower = decimal.lastPower + int64_t(decimal.digits.size()) - 1;
    if (leadingPower > 309)
        return kInfinity;
    if (leadingPower < -325)
        return 0.0;
    Natural numerator, denominator;
    for (const char c : decimal.digits)
        numerator.MultiplyAdd(10, uint32_t(c - '0'));
    denominator.MultiplyAdd(1, 1);
    if (decimal.lastPower >= 0)
        numerator.MultiplyByPowerOfTen(decimal.lastPower);
    else
        denominator.MultiplyByPowerOfTen(-decimal.lastPower);
    // A quotient of 55 or 56 bits: numerator / denominator lies within
    // [2^(n-d-1), 2^(n-d+1)) for bit lengths n and d.
    const int64_t scale = numerator.BitLength() - denominator.BitLength() - 55;
    if (scale < 0)
        numerator.ShiftLeft(-scale);
    else
        denominator.ShiftLeft(scale);
    const uint64_t q = SmallQuotient(numerator, denominator, 57);
    return Rounded(q, scale, !numerator.IsZero());
}

} // namespace

std::errc NearestDouble(std::string_view text, double &value)
{
    const bool negative = !text.empty() && text[0] == '-';
    const DecimalDigits decimal = Split(text.substr(negative ? 1 : 0));
    if (decimal.digits.empty()) {
        value = negative ? -0.0 : 0.0;
        return std::errc{};
    }
    const double magnitude = NearestMagnitude(decimal);
    if (magnitude == 0.0 || magnitude == kInfinity)
        return std::errc::result_out_of_range;
    value = negative ? -magnitude : magnitude;
    return std::errc{};
}
