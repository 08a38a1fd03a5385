#pragma once
// The floating-point fault an operation raises; a test failure when it raises
// none.

#include "core/Extended.h"

#include <gtest/gtest.h>

inline FloatFault FaultOf(auto &&operation)
{
    try {
        operation();
    } catch (const FloatError &error) {
        return error.fault();
    }
    ADD_FAILURE() << "no floating-point error";
    return FloatFault::Overflow;
}
