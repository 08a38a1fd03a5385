#pragma once
// Entries for a scene as tests write them: the stored ones with a few weights
// changed; and printed as the code that makes them, to paste into a test.

#include "core/SceneParameters.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

// entries with the weights of row i, column j set to the values given.
inline ParameterEntries WithWeights(std::initializer_list<std::tuple<int, int, int32_t>> weights,
                                    ParameterEntries entries = {})
{
    for (const auto &[i, j, value] : weights)
        entries.Weights[i][j] = value;
    return entries;
}

// A text as a C++ string literal: every byte that is not printable ASCII as
// an escape.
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

// The entries as C++ source: what differs from the stored ones, the weights
// as WithWeights takes them and the rest as designated initializers,
// WithWeights({{0, 1, 250}}, {.X1 = "-300", .X2 = "300", .Y1 = "-300",
// .Alpha = 20, .Beta = 30}).
inline std::string EntriesCode(const ParameterEntries &entries)
{
    const ParameterEntries stored;
    std::ostringstream code;
    code << "WithWeights({";
    const char *separator = "";
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (entries.Weights[i][j] != stored.Weights[i][j]) {
                code << separator << "{" << i << ", " << j << ", " << entries.Weights[i][j] << "}";
                separator = ", ";
            }
    code << "}, {.X1 = " << TextCode(entries.X1) << ", .X2 = " << TextCode(entries.X2)
         << ", .Y1 = " << TextCode(entries.Y1) << ", .Alpha = " << entries.Alpha
         << ", .Beta = " << entries.Beta << "})";
    return code.str();
}

// GoogleTest prints entries through this, as EntriesCode writes them.
inline void PrintTo(const ParameterEntries &entries, std::ostream *out)
{
    *out << EntriesCode(entries);
}
