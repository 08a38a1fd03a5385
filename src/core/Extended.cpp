/*
 * Gives each floating-point fault its message and throws it as a FloatError; FloatFaultText reuses
 * what(), so both wordings come from one switch.
 */
#include "core/Extended.h"

const char *FloatError::what() const noexcept
{
    switch (fault_) {
    case FloatFault::InvalidOperation:
        return "Invalid floating point operation";
    case FloatFault::DivisionByZero:
        return "Floating point division by zero";
    case FloatFault::Overflow:
        return "Floating point overflow";
    }
    return "Floating point error";
}

std::string FloatFaultText(FloatFault fault)
{
    return FloatError(fault).what() + std::string(".");
}

void RaiseFloatError(FloatFault fault)
{
    throw FloatError(fault);
}
