#pragma once
// What one redraw draws, and how it is read from what a user enters: the
// texts of the world window's edits and the values of the spin edits. The
// panel and the command line read them alike.

#include "core/Surface.h"

#include <array>
#include <cstdint>
#include <string>

// The world window's left, right and bottom edges (its top edge follows from
// the image's aspect ratio), the viewing angles in degrees, and the patch.
struct SceneParameters {
    double X1 = 0, X2 = 0, Y1 = 0;
    double Alpha = 0, Beta = 0;
    SurfaceModel Model;
};

// What the panel holds: the scene as entered, the edges' texts as typed.
// The panel's stored entries are the defaults: the window from -300 to 300 on
// both axes, the angles 20 and 30, every weight 100 (1.0).
struct ParameterEntries {
    std::string X1 = "-300", X2 = "300", Y1 = "-300";
    int32_t Alpha = 20, Beta = 30;
    std::array<std::array<int32_t, 4>, 4> Weights = {
        {{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}}};
    bool operator==(const ParameterEntries &) const = default;
};

// Reads, in this order: the three edges (decimal texts), the weights (each
// the double nearest to the entry / 100), the angles (exact). An edge too
// large for a double raises the overflow error.
SceneParameters ReadParameters(const ParameterEntries &entries);
