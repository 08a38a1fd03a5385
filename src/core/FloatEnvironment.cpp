#include "core/FloatEnvironment.h"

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

FloatEnvironmentGuard::FloatEnvironmentGuard()
{
    std::fegetenv(&caller_);
    SetX87ControlWord(kArithmeticX87ControlWord);
    SetMxcsr(kArithmeticMxcsr);
}

FloatEnvironmentGuard::~FloatEnvironmentGuard()
{
    std::fesetenv(&caller_);
}
