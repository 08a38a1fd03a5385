#pragma once
// The floating-point states a caller, or a library it loaded, may leave
// behind, on each processor the program runs on, and how a test sets and
// reads them. The arithmetic must compute the same under every one of them
// and hand each back as it found it.

#include "core/FloatEnvironment.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
struct CallerState {
    const char *name;
    uint16_t controlWord;
    uint32_t mxcsr;
};

inline const CallerState kCallerStates[] = {
    {"the arithmetic's own", 0x037F, 0x1F80},
    {"53-bit precision", 0x027F, 0x1F80},
    {"24-bit precision", 0x007F, 0x1F80},
    {"rounding upward", 0x0B7F, 0x5F80},
    {"rounding downward", 0x077F, 0x3F80},
    {"rounding toward zero", 0x0F7F, 0x7F80},
    {"flush to zero, denormals are zero", 0x037F, 0x9FC0},
    {"invalid operation and division by zero unmasked", 0x037A, 0x1D00},
};

inline void SetCallerState(const CallerState &state)
{
    SetX87ControlWord(state.controlWord);
    SetMxcsr(state.mxcsr);
}

struct ControlState {
    uint16_t controlWord;
    uint32_t mxcsr;
    bool operator==(const ControlState &) const = default;
};

inline ControlState CurrentControlState()
{
    return {X87ControlWord(), Mxcsr()};
}

inline ControlState CallersControlState(const CallerState &state)
{
    return {state.controlWord, state.mxcsr};
}

inline const ControlState kArithmeticControlState{kArithmeticX87ControlWord, kArithmeticMxcsr};

#elif defined(__aarch64__)
struct CallerState {
    const char *name;
    uint64_t fpcr;
};

// RMode in bits 22 and 23, FZ bit 24, DN bit 25.
inline const CallerState kCallerStates[] = {
    {"the arithmetic's own", 0},
    {"rounding upward", uint64_t(1) << 22},
    {"rounding downward", uint64_t(2) << 22},
    {"rounding toward zero", uint64_t(3) << 22},
    {"flush to zero", uint64_t(1) << 24},
    {"default NaN", uint64_t(1) << 25},
};

inline void SetCallerState(const CallerState &state)
{
    SetFpcr(state.fpcr);
}

using ControlState = uint64_t;

inline ControlState CurrentControlState()
{
    return Fpcr();
}

inline ControlState CallersControlState(const CallerState &state)
{
    return state.fpcr;
}

inline const ControlState kArithmeticControlState = kArithmeticFpcr;
#endif
