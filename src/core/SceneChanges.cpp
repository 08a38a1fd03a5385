/*
 * Turns one set of panel entries into the next without altering the one passed in. Turns go
 * through WithAngles and always give a scene; zooms and pans go through WithWindowMoved, which
 * reads the edges, applies the move passed to it and writes the new edges as text, or gives none
 * if either step fails. The only state carried between calls is the drag remainder, which the
 * caller owns.
 */
#include "core/SceneChanges.h"

#include "core/DecimalText.h"
#include "core/Extended.h"
#include "core/FloatEnvironment.h"

#include <optional>

namespace
{

// Takes the scene by value, so the angles are set on a copy and the caller's entries stay as they
// were.
ParameterEntries WithAngles(ParameterEntries scene, ViewAngles angles)
{
    scene.Alpha = angles.Alpha;
    scene.Beta = angles.Beta;
    return scene;
}

// The edges as a redraw reads them; none where a text is too large for a
// double.
std::optional<WindowEdges> ReadEdges(const ParameterEntries &scene)
{
    // One edge that raises FloatError discards all three; other exceptions pass through to the
    // caller.
    try {
        return WindowEdges{DecimalToDouble(scene.X1), DecimalToDouble(scene.X2),
                           DecimalToDouble(scene.Y1)};
    } catch (const FloatError &) {
        return std::nullopt;
    }
}

// The scene with the window the move gives for its edges; none where the
// edges cannot be read or the move gives no window.
template <class Move>
std::optional<ParameterEntries> WithWindowMoved(const ParameterEntries &scene, Move move)
{
    // Declared first so that reading the edges, the move and writing the texts all run while the
    // guard lives.
    const FloatEnvironmentGuard arithmeticState;
    const std::optional<WindowEdges> edges = ReadEdges(scene);
    if (!edges)
        return std::nullopt;
    const std::optional<WindowEdges> moved = move(*edges);
    if (!moved)
        return std::nullopt;
    // Starting from a full copy keeps the angles and weights; only the three edge texts are
    // replaced.
    ParameterEntries next = scene;
    next.X1 = ShortestDecimal(moved->X1);
    next.X2 = ShortestDecimal(moved->X2);
    next.Y1 = ShortestDecimal(moved->Y1);
    return next;
}

} // namespace

ParameterEntries SceneTurnedByDrag(const ParameterEntries &scene, int32_t dx, int32_t dy,
                                   DragRest &rest)
{
    return WithAngles(scene, TurnedByDrag({scene.Alpha, scene.Beta}, dx, dy, rest));
}

ParameterEntries SceneTurnedBy(const ParameterEntries &scene, int32_t alphaDegrees,
                               int32_t betaDegrees)
{
    return WithAngles(scene, TurnedAngles({scene.Alpha, scene.Beta}, alphaDegrees, betaDegrees));
}

std::optional<ParameterEntries> SceneZoomedAbout(const ParameterEntries &scene, int32_t notches,
                                                 double column, double row, ImageSize image)
{
    // Capturing by reference is enough, as the move is called before WithWindowMoved returns.
    return WithWindowMoved(scene, [&](const WindowEdges &edges) {
        return ZoomedWindow(edges, notches, column, row, image.width, image.height);
    });
}

std::optional<ParameterEntries> SceneZoomedAboutCentre(const ParameterEntries &scene,
                                                       int32_t notches, ImageSize image)
{
    // Dividing by 2.0 keeps the half of an odd size: a width of 601 gives 300.5, not 300.
    return SceneZoomedAbout(scene, notches, image.width / 2.0, image.height / 2.0, image);
}

std::optional<ParameterEntries> ScenePannedBy(const ParameterEntries &scene, int32_t dx, int32_t dy,
                                              ImageSize image)
{
    return WithWindowMoved(scene, [&](const WindowEdges &edges) {
        return PannedWindow(edges, dx, dy, image.width, image.height);
    });
}

ParameterEntries SceneAtStoredView(const ParameterEntries &scene)
{
    // Starts from the defaults and copies only the weights, so a field added to ParameterEntries
    // is reset here unless it is copied too.
    ParameterEntries stored;
    stored.Weights = scene.Weights;
    return stored;
}
