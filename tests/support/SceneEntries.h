#pragma once
// Entries for a scene as tests write them: the stored ones with a few weights
// changed.

#include "core/SceneParameters.h"

#include <cstdint>
#include <initializer_list>
#include <tuple>

// entries with the weights of row i, column j set to the values given.
inline ParameterEntries WithWeights(std::initializer_list<std::tuple<int, int, int32_t>> weights,
                                    ParameterEntries entries = {})
{
    for (const auto &[i, j, value] : weights)
        entries.Weights[i][j] = value;
    return entries;
}
