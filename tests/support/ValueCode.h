#pragma once
// Values as source code that gives the same bits back, for failure messages
// to paste into a test as a case.

#include <cstdio>
#include <string>

// "0x1.8p+1" for 3.
inline std::string DoubleCode(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}
