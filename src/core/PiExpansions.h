#pragma once
// Binary expansions of 2/pi and pi/4 after the point, most significant word
// first: the sine and cosine reduce their argument with 2/pi and turn the
// reduced one back into radians with pi/4. Any number of words of either
// constant, w of them within 2^(1 - 64 w) of its exact value.

#include <cstdint>
#include <vector>

// The tables: the exact expansions cut off after their last word.
inline constexpr uint64_t kTwoOverPiWords[] = {
    0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041, 0xFE5163ABDEBBC561,
    0xB7246E3A424DD2E0, 0x06492EEA09D1921C, 0xFE1DEB1CB129A73E, 0xE88235F52EBB4484,
    0xE99C7026B45F7E41, 0x3991D639835339F4, 0x9C845F8BBDF9283B, 0x1FF897FFDE05980F,
    0xEF2F118B5A0A6D1F, 0x6D367ECF27CB09B7, 0x4F463F669E5FEA2D, 0x7527BAC7EBE5F17B,
    0x3D0739F78A5292EA, 0x6BFB5FB11F8D5D08, 0x56033046FC7B6BAB, 0xF0CFBC209AF4361D,
    0xA9E391615EE61B08, 0x6599855F14A06840, 0x8DFFD8804D732731, 0x06061556CA73A8C9,
    0x60E27BC08C6B47C4, 0x19C367CDDCE8092A, 0x8359C4768B961CA6, 0xDDAF44D15719053E,
    0xA5FF07053F7E33E8, 0x32C2DE4F98327DBB, 0xC33D26EF6B1E5EF8, 0x9F3A1F35CAF27F1D,
    0x87F121907C7C246A,
};
inline constexpr uint64_t kQuarterPiWords[] = {
    0xC90FDAA22168C234, 0xC4C6628B80DC1CD1, 0x29024E088A67CC74, 0x020BBEA63B139B22,
    0x514A08798E3404DD, 0xEF9519B3CD3A431B, 0x302B0A6DF25F1437, 0x4FE1356D6D51C245,
    0xE485B576625E7EC6, 0xF44C42E9A637ED6B, 0x0BFF5CB6F406B7ED, 0xEE386BFB5A899FA5,
    0xAE9F24117C4B1FE6, 0x49286651ECE45B3D, 0xC2007CB8A163BF05, 0x98DA48361C55D39A,
};

// Beyond the tables: both expansions to `words` words, computed from pi by
// Machin's formula and a long division. Slow (quadratic in the length), and
// needed only when an argument needs more bits than the tables give.
struct PiExpansions {
    std::vector<uint64_t> twoOverPi;
    std::vector<uint64_t> quarterPi;
};
PiExpansions ComputePiExpansions(int words);
