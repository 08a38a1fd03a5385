#pragma once
// Entries for a scene as tests write them: the stored ones with a few weights
// changed, and printed as the code that makes them.

#include "core/SceneParameters.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <tuple>

// entries with the weights of row i, column j set to the values given.
inline ParameterEntries WithWeights(std::initializer_list<std::tuple<int, int, int32_t>> weights,
                                    ParameterEntries entries = {})
{
    for (const auto &[i, j, value] : weights)
        entries.Weights[i][j] = value;
    return entries;
}

// GoogleTest prints entries through this: what differs from the stored ones,
// as designated initializers, and the weights that differ as WithWeights
// takes them.
inline void PrintTo(const ParameterEntries &entries, std::ostream *out)
{
    const ParameterEntries stored;
    *out << "WithWeights({";
    const char *separator = "";
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (entries.Weights[i][j] != stored.Weights[i][j]) {
                *out << separator << "{" << i << ", " << j << ", " << entries.Weights[i][j] << "}";
                separator = ", ";
            }
    *out << "}, {.X1 = \"" << entries.X1 << "\", .X2 = \"" << entries.X2 << "\", .Y1 = \""
         << entries.Y1 << "\", .Alpha = " << entries.Alpha << ", .Beta = " << entries.Beta << "})";
}
