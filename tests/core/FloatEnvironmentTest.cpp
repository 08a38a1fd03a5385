/*
 * Runs a fixed set of operations inside a FloatEnvironmentGuard under various floating-point
 * states of a caller, and checks that the results do not depend on that state and that the caller
 * gets it back. Results and control state are first gathered into plain structs, then the default
 * environment is restored, and only then do the expectations run. A second test does the same when
 * an exception leaves the guarded scope.
 */
#include "core/FloatEnvironment.h"

#include "core/Extended.h"
#include "support/CallerFloatStates.h"
#include "support/FaultOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string_view>

namespace
{

#if defined(__x86_64__) || defined(__i386__)
// The x87 unit itself, whatever Extended is: its precision and rounding.
struct X87Results {
    // 2^-63 is the last bit of a 64-bit significand at 1. With the precision set to 53 bits the
    // sum would round to 1 and this would be 0.
    long double stepAboveOne;    // (1 + 2^-63) - 1
    long double evenHalves[2];   // rintl(2.5), rintl(-2.5)
    bool zeroOverZeroIsQuietNaN; // with no trap
};

X87Results X87Arithmetic()
{
    // volatile makes the unit do the arithmetic at run time, where the compiler could otherwise
    // fold it into constants.
    volatile long double one = 1, half = 2.5, zero = 0, step = 0x1p-63;
    return {(one + step) - one, {rintl(half), rintl(-half)}, std::isnan(zero / zero)};
}

void ExpectX87Arithmetic(const X87Results &results)
{
    EXPECT_EQ(results.stepAboveOne, 0x1p-63);
    // Rounding upward would turn 2.5 into 3, and rounding downward would turn -2.5 into -3, so the
    // pair tells both from rounding to nearest.
    EXPECT_EQ(results.evenHalves[0], 2);
    EXPECT_EQ(results.evenHalves[1], -2);
    EXPECT_TRUE(results.zeroOverZeroIsQuietNaN);
}
#endif

// What the arithmetic meets inside a guard.
struct Inside {
    ControlState controlState;
#if defined(__x86_64__) || defined(__i386__)
    X87Results x87;
#endif
    double third;                // 1 / 3 in double
    double halfOfDenormal;       // 2^-1070 / 2
    bool zeroOverZeroIsQuietNaN; // with no trap
    int32_t roundedHalf;         // RoundToInt32(2.5)
};

Inside ArithmeticInsideAGuard()
{
    // Declared first so that it covers everything below; its destructor gives the state back on
    // return.
    const FloatEnvironmentGuard guard;
    Inside inside{};
    inside.controlState = CurrentControlState();
#if defined(__x86_64__) || defined(__i386__)
    inside.x87 = X87Arithmetic();
#endif
    volatile double three = 3, denormal = 0x1p-1070, zero = 0;
    inside.third = 1 / three;
    inside.halfOfDenormal = denormal / 2;
    inside.zeroOverZeroIsQuietNaN = std::isnan(zero / zero);
    inside.roundedHalf = RoundToInt32(Extended(2.5));
    return inside;
}

struct Outcome {
    Inside inside;
    ControlState controlStateAfter;
    bool flagsRaisedInsideShowAfter;
};

// Runs the arithmetic under the caller's state and reads the state it hands
// back, before anything else runs under a state that may trap.
Outcome UnderCallerState(const CallerState &state)
{
    // Cleared first, so that a flag seen afterwards was not left from earlier. The guarded code
    // raises some itself, inexact from 1 / 3 and invalid from 0 / 0.
    std::feclearexcept(FE_ALL_EXCEPT);
    SetCallerState(state);
    Outcome outcome{};
    outcome.inside = ArithmeticInsideAGuard();
    outcome.controlStateAfter = CurrentControlState();
    outcome.flagsRaisedInsideShowAfter = std::fetestexcept(FE_ALL_EXCEPT) != 0;
    std::fesetenv(FE_DFL_ENV);
    return outcome;
}

TEST(FloatEnvironmentGuardTest, SetsTheArithmeticsStateAndGivesTheCallersBack)
{
    for (const CallerState &state : kCallerStates) {
        SCOPED_TRACE(state.name);
        const Outcome outcome = UnderCallerState(state);
        EXPECT_EQ(outcome.inside.controlState, kArithmeticControlState);
#if defined(__x86_64__) || defined(__i386__)
        ExpectX87Arithmetic(outcome.inside.x87);
#endif
        // Rounding upward would end in 6 instead of 5.
        EXPECT_EQ(outcome.inside.third, 0x1.5555555555555p-2);
        // Still a denormal: a state that flushes denormals to zero would give 0.
        EXPECT_EQ(outcome.inside.halfOfDenormal, 0x1p-1071);
        EXPECT_TRUE(outcome.inside.zeroOverZeroIsQuietNaN);
        EXPECT_EQ(outcome.inside.roundedHalf, 2);
        EXPECT_EQ(outcome.controlStateAfter, CallersControlState(state));
        EXPECT_FALSE(outcome.flagsRaisedInsideShowAfter);
    }
}

TEST(FloatEnvironmentGuardTest, GivesTheCallersStateBackWhenAnErrorUnwinds)
{
    // The result is dereferenced, so kCallerStates must keep an entry of exactly this name.
    const CallerState &roundingUpward =
        *std::ranges::find_if(kCallerStates, [](const CallerState &state) {
            return state.name == std::string_view("rounding upward");
        });
    SetCallerState(roundingUpward);
    const FloatFault fault = FaultOf([] {
        // Lives inside the lambda, so the exception from Divide destroys it on the way out to
        // FaultOf.
        const FloatEnvironmentGuard guard;
        Divide(1, 0);
    });
    const ControlState after = CurrentControlState();
    std::fesetenv(FE_DFL_ENV);
    EXPECT_EQ(fault, FloatFault::DivisionByZero);
    EXPECT_EQ(after, CallersControlState(roundingUpward));
}

} // namespace
