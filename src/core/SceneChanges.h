#pragma once
// The view's gestures and keys as changes of the scene: each takes the
// panel's entries (with the image's size where the window moves) and gives
// the entries after it, which the panel then shows and draws. The window's
// edges are read from their texts once and written back as the shortest
// texts that read as the new edges, also where these are the texts there
// already; where the texts cannot be read, or the new window could not be
// mapped onto the image, there is no scene after it: nothing happens. No
// gesture changes a weight.

#include "core/SceneParameters.h"
#include "core/ViewGestures.h"

#include <cstdint>
#include <optional>

// The size in pixels of the image the window is mapped onto.
struct ImageSize {
    int32_t width = 0, height = 0;
};

// A drag by (dx, dy) more pixels, right and down, with what it leaves short
// of a degree kept in rest (TurnedByDrag).
ParameterEntries SceneTurnedByDrag(const ParameterEntries &scene, int32_t dx, int32_t dy,
                                   DragRest &rest);

// The angles raised by so many degrees each, clamped (TurnedAngles): the
// arrow keys.
ParameterEntries SceneTurnedBy(const ParameterEntries &scene, int32_t alphaDegrees,
                               int32_t betaDegrees);

// The wheel: the window narrowed (notches > 0) or widened about the world
// point under the image point (column, row) (ZoomedWindow).
std::optional<ParameterEntries> SceneZoomedAbout(const ParameterEntries &scene, int32_t notches,
                                                 double column, double row, ImageSize image);

// + and -: the same about the image's centre, between its middle pixels.
std::optional<ParameterEntries> SceneZoomedAboutCentre(const ParameterEntries &scene,
                                                       int32_t notches, ImageSize image);

// A drag that moves the picture by (dx, dy) pixels, right and down
// (PannedWindow).
std::optional<ParameterEntries> ScenePannedBy(const ParameterEntries &scene, int32_t dx, int32_t dy,
                                              ImageSize image);

// Home: the stored angles and window (the texts ParameterEntries starts
// with), the weights kept.
ParameterEntries SceneAtStoredView(const ParameterEntries &scene);
