#include "core/FloatEnvironment.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>

// The memory clobbers keep the compiler from moving loads and stores of
// operands across a change of state.
uint16_t X87ControlWord()
{
    uint16_t controlWord;
    asm volatile("fnstcw %0" : "=m"(controlWord) : : "memory");
    return controlWord;
}

void SetX87ControlWord(uint16_t controlWord)
{
    asm volatile("fldcw %0" : : "m"(controlWord) : "memory");
}

uint32_t Mxcsr()
{
    return _mm_getcsr();
}

void SetMxcsr(uint32_t mxcsr)
{
    _mm_setcsr(mxcsr);
}

namespace
{
void SetArithmeticState()
{
    SetX87ControlWord(kArithmeticX87ControlWord);
    SetMxcsr(kArithmeticMxcsr);
}
} // namespace
#elif defined(__aarch64__)
uint64_t Fpcr()
{
    uint64_t fpcr;
    asm volatile("mrs %0, fpcr" : "=r"(fpcr) : : "memory");
    return fpcr;
}

void SetFpcr(uint64_t fpcr)
{
    asm volatile("msr fpcr, %0" : : "r"(fpcr) : "memory");
}

namespace
{
void SetArithmeticState()
{
    SetFpcr(kArithmeticFpcr);
}
} // namespace
#else
namespace
{
// Elsewhere the C library's default environment: round to nearest, no trap.
void SetArithmeticState()
{
    std::fesetenv(FE_DFL_ENV);
}
} // namespace
#endif

FloatEnvironmentGuard::FloatEnvironmentGuard()
{
    std::fegetenv(&caller_);
#if defined(__x86_64__) || defined(__i386__)
    callerMxcsr_ = Mxcsr();
#endif
    SetArithmeticState();
}

FloatEnvironmentGuard::~FloatEnvironmentGuard()
{
    std::fesetenv(&caller_);
#if defined(__x86_64__) || defined(__i386__)
    // MinGW-w64's fesetenv loads the x87 environment alone and leaves the SSE
    // control and status register as it is, exception flags included.
    SetMxcsr(callerMxcsr_);
#endif
}
