#pragma once
// The floating-point state the arithmetic assumes, set for the length of a
// computation whatever state the caller, or a library it loaded, left behind:
// another precision or rounding would change pixels without a word.

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
// x87: 64-bit significands, round to nearest with ties to even, every
// exception masked (Extended.h finds the faults in software). The state the
// processor starts in.
inline constexpr uint16_t kArithmeticX87ControlWord = 0x037F;
// SSE: round to nearest, denormals neither flushed to zero nor read as zero,
// every exception masked.
inline constexpr uint32_t kArithmeticMxcsr = 0x1F80;

uint16_t X87ControlWord();
void SetX87ControlWord(uint16_t controlWord);
uint32_t Mxcsr();
void SetMxcsr(uint32_t mxcsr);
#elif defined(__aarch64__)
// FPCR: round to nearest (RMode 0), denormals kept (FZ and FZ16 clear), NaN
// operands propagated rather than replaced by the default NaN (DN clear),
// every exception trap disabled. The state a process starts in.
inline constexpr uint64_t kArithmeticFpcr = 0;

uint64_t Fpcr();
void SetFpcr(uint64_t fpcr);
#endif

// Sets the arithmetic's state for its lifetime and then gives the caller's
// back, also when an error unwinds through it. The caller's exception flags
// come back too: one raised inside, left pending under a control word that
// unmasks it, would trap at the caller's next x87 instruction.
class FloatEnvironmentGuard
{
public:
    FloatEnvironmentGuard();
    ~FloatEnvironmentGuard();
    FloatEnvironmentGuard(const FloatEnvironmentGuard &) = delete;
    FloatEnvironmentGuard &operator=(const FloatEnvironmentGuard &) = delete;

private:
    std::fenv_t caller_;
#if defined(__x86_64__) || defined(__i386__)
    // Also in caller_, but not every C library's fesetenv loads it back.
    uint32_t callerMxcsr_;
#endif
};
