#pragma once
// Entries as source code, for failure messages to paste into a test as a case:
// the texts as C++ string literals, every byte that is not printable ASCII as
// an escape.

#include "core/SceneParameters.h"

#include <cstdio>
#include <ostream>
#include <string>

inline std::string TextCode(const std::string &text)
{
    std::string code = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            code += '\\';
            code += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            code += c;
        } else {
            // Three octal digits end an escape whatever follows, unlike \x.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            code += escape;
        }
    }
    return code + "\"";
}

// "{.X1 = "-300", ..., .Weights = {{{100, ...}, ...}}}"
inline std::string EntriesCode(const ParameterEntries &entries)
{
    std::string code = "{.X1 = " + TextCode(entries.X1) + ", .X2 = " + TextCode(entries.X2) +
                       ", .Y1 = " + TextCode(entries.Y1) +
                       ", .Alpha = " + std::to_string(entries.Alpha) +
                       ", .Beta = " + std::to_string(entries.Beta) + ", .Weights = {{";
    for (size_t i = 0; i < entries.Weights.size(); ++i) {
        code += i ? ", {" : "{";
        for (size_t j = 0; j < entries.Weights[i].size(); ++j)
            code += (j ? ", " : "") + std::to_string(entries.Weights[i][j]);
        code += "}";
    }
    return code + "}}}";
}

// How GoogleTest prints entries.
inline void PrintTo(const ParameterEntries &entries, std::ostream *out)
{
    *out << EntriesCode(entries);
}
