#pragma once
// Entries for a scene as tests write them: the stored ones with a few weights
// changed; and as code, for failure messages.

#include "core/SceneParameters.h"

#include <cstdint>
#include <initializer_list>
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

// The entries as C++ source, to paste into a test: ParameterEntries{"-300",
// "300", "-300", 20, 30, {{{{100, 100, 100, 100}}, ...}}}.
inline std::string EntriesCode(const ParameterEntries &e)
{
    const auto text = [](const std::string &s) {
        std::string code = "\"";
        for (const char c : s) {
            if (c == '"' || c == '\\')
                code += '\\';
            code += c;
        }
        return code + '"';
    };
    std::ostringstream code;
    code << "ParameterEntries{" << text(e.X1) << ", " << text(e.X2) << ", " << text(e.Y1) << ", "
         << e.Alpha << ", " << e.Beta << ", {{";
    for (const auto &row : e.Weights)
        code << "{{" << row[0] << ", " << row[1] << ", " << row[2] << ", " << row[3] << "}}, ";
    code << "}}}";
    return code.str();
}
