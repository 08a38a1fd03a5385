#include "core/FloatEnvironment.h"

#include "core/Extended.h"
#include "support/FaultOf.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

namespace
{

// States a caller, or a library it loaded, may leave behind.
struct CallerState {
    const char *name;
    uint16_t controlWord;
    uint32_t mxcsr;
};

const CallerState kCallerStates[] = {
    {"the arithmetic's own", 0x037F, 0x1F80},
    {"53-bit precision", 0x027F, 0x1F80},
    {"24-bit precision", 0x007F, 0x1F80},
    {"rounding upward", 0x0B7F, 0x5F80},
    {"rounding downward", 0x077F, 0x3F80},
    {"rounding toward zero", 0x0F7F, 0x7F80},
    {"flush to zero, denormals are zero", 0x037F, 0x9FC0},
    {"invalid operation and division by zero unmasked", 0x037A, 0x1D00},
};

// What the arithmetic meets inside a guard.
struct Inside {
    uint16_t controlWord;
    uint32_t mxcsr;
    Extended stepAboveOne;       // (1 + 2^-63) - 1 in x87 registers
    Extended evenHalves[2];      // rintl(2.5), rintl(-2.5)
    double third;                // 1 / 3 in SSE registers
    double halfOfDenormal;       // 2^-1070 / 2
    bool zeroOverZeroIsQuietNaN; // x87 and SSE alike, with no trap
};

Inside ArithmeticInsideAGuard()
{
    const FloatEnvironmentGuard guard;
    Inside inside{};
    inside.controlWord = X87ControlWord();
    inside.mxcsr = Mxcsr();
    volatile Extended one = 1, half = 2.5L, zero = 0;
    volatile double three = 3, denormal = 0x1p-1070, zeroDouble = 0;
    inside.stepAboveOne = (one + 0x1p-63L) - one;
    inside.evenHalves[0] = rintl(half);
    inside.evenHalves[1] = rintl(-half);
    inside.third = 1 / three;
    inside.halfOfDenormal = denormal / 2;
    inside.zeroOverZeroIsQuietNaN = std::isnan(zero / zero) && std::isnan(zeroDouble / zeroDouble);
    return inside;
}

struct Outcome {
    Inside inside;
    uint16_t controlWordAfter;
    uint32_t mxcsrAfter;
    bool flagsRaisedInsideShowAfter;
};

// Runs the arithmetic under the caller's state and reads the state it hands
// back, before anything else runs under a state that may trap.
Outcome UnderCallerState(const CallerState &state)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    SetX87ControlWord(state.controlWord);
    SetMxcsr(state.mxcsr);
    Outcome outcome{};
    outcome.inside = ArithmeticInsideAGuard();
    outcome.controlWordAfter = X87ControlWord();
    outcome.mxcsrAfter = Mxcsr();
    outcome.flagsRaisedInsideShowAfter = std::fetestexcept(FE_ALL_EXCEPT) != 0;
    std::fesetenv(FE_DFL_ENV);
    return outcome;
}

TEST(FloatEnvironmentGuardTest, SetsTheArithmeticsStateAndGivesTheCallersBack)
{
    for (const CallerState &state : kCallerStates) {
        SCOPED_TRACE(state.name);
        const Outcome outcome = UnderCallerState(state);
        EXPECT_EQ(outcome.inside.controlWord, kArithmeticX87ControlWord);
        EXPECT_EQ(outcome.inside.mxcsr, kArithmeticMxcsr);
        EXPECT_EQ(outcome.inside.stepAboveOne, 0x1p-63L);
        EXPECT_EQ(outcome.inside.evenHalves[0], 2);
        EXPECT_EQ(outcome.inside.evenHalves[1], -2);
        EXPECT_EQ(outcome.inside.third, 0x1.5555555555555p-2);
        EXPECT_EQ(outcome.inside.halfOfDenormal, 0x1p-1071);
        EXPECT_TRUE(outcome.inside.zeroOverZeroIsQuietNaN);
        EXPECT_EQ(outcome.controlWordAfter, state.controlWord);
        EXPECT_EQ(outcome.mxcsrAfter, state.mxcsr);
        EXPECT_FALSE(outcome.flagsRaisedInsideShowAfter);
    }
}

TEST(FloatEnvironmentGuardTest, GivesTheCallersStateBackWhenAnErrorUnwinds)
{
    const uint16_t roundingUpward = 0x0B7F;
    SetX87ControlWord(roundingUpward);
    const FloatFault fault = FaultOf([] {
        const FloatEnvironmentGuard guard;
        Divide(1, 0);
    });
    const uint16_t after = X87ControlWord();
    std::fesetenv(FE_DFL_ENV);
    EXPECT_EQ(fault, FloatFault::DivisionByZero);
    EXPECT_EQ(after, roundingUpward);
}

} // namespace
