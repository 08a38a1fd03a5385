#pragma once
// The error box's text of each floating-point fault, as the program gives it,
// full stop included: tests, benchmarks and fuzz targets compare with these
// instead of typing them out. SceneTest pins each exact text once.

#include "core/Extended.h"

#include <QString>

inline QString FaultText(FloatFault fault)
{
    return QString::fromStdString(FloatFaultText(fault));
}

inline const QString kInvalidOperationText = FaultText(FloatFault::InvalidOperation);
inline const QString kDivisionByZeroText = FaultText(FloatFault::DivisionByZero);
inline const QString kOverflowText = FaultText(FloatFault::Overflow);
