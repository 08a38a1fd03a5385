#pragma once
// Whether two doubles are the same bits: 0 and -0 differ, and so do NaNs of
// other payloads. What the exactness checks of tests, benchmarks and fuzz
// targets compare with.

#include <bit>
#include <cstdint>

inline bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
