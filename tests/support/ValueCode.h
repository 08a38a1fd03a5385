#pragma once
// Values as source code that gives the same bits back, for failure messages
// to paste into a test as a case.

#include "core/ExtendedFormat.h"

#include <cstdio>
#include <string>

// "0x1.8p+1" for 3.
inline std::string DoubleCode(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// "{false, 0x3fff, 0x8000000000000000}", an ExtendedFields.
inline std::string FieldsCode(const ExtendedFields &fields)
{
    char text[48];
    std::snprintf(text, sizeof text, "{%s, 0x%04x, 0x%016llx}", fields.negative ? "true" : "false",
                  static_cast<unsigned>(fields.biasedExponent),
                  static_cast<unsigned long long>(fields.significand));
    return text;
}
