// The view's gestures and keys as changes of the scene, case by case: the
// scene before, the gesture, the scene after.
#include "core/SceneChanges.h"
#include "support/SceneEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{

constexpr ImageSize kImage{500, 505};

// The scene after a gesture; none where nothing happens.
using Change = std::function<std::optional<ParameterEntries>(const ParameterEntries &)>;

Change Drag(int32_t dx, int32_t dy)
{
    return [=](const ParameterEntries &scene) {
        DragRest rest;
        return SceneTurnedByDrag(scene, dx, dy, rest);
    };
}

Change Keys(int32_t alphaDegrees, int32_t betaDegrees)
{
    return [=](const ParameterEntries &scene) {
        return SceneTurnedBy(scene, alphaDegrees, betaDegrees);
    };
}

Change Wheel(int32_t notches, double column, double row)
{
    return [=](const ParameterEntries &scene) {
        return SceneZoomedAbout(scene, notches, column, row, kImage);
    };
}

Change ZoomKeys(int32_t notches)
{
    return [=](const ParameterEntries &scene) {
        return SceneZoomedAboutCentre(scene, notches, kImage);
    };
}

Change Pan(int32_t dx, int32_t dy)
{
    return [=](const ParameterEntries &scene) { return ScenePannedBy(scene, dx, dy, kImage); };
}

Change Home()
{
    return [](const ParameterEntries &scene) { return SceneAtStoredView(scene); };
}

struct Case {
    const char *gesture;
    ParameterEntries from;
    Change change;
    ParameterEntries to;
};

template <size_t N> void ExpectChanges(const Case (&cases)[N])
{
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gesture << " from " << testing::PrintToString(c.from));
        EXPECT_EQ(c.change(c.from), c.to);
    }
}

// A gesture from which nothing follows.
struct NoChange {
    const char *gesture;
    ParameterEntries from;
    Change change;
};

template <size_t N> void ExpectNoChanges(const NoChange (&cases)[N])
{
    for (const NoChange &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gesture << " from " << testing::PrintToString(c.from));
        EXPECT_EQ(c.change(c.from), std::nullopt);
    }
}

// A weight away from the stored ones, which every gesture keeps.
const ParameterEntries kWeighted = WithWeights({{1, 2, 250}});

TEST(SceneChangesTest, TheAnglesTurnWithinTheSpinRange)
{
    const Case cases[] = {
        {"Drag(10, 6)", kWeighted, Drag(10, 6),
         WithWeights({{1, 2, 250}}, {.Alpha = 15, .Beta = 33})},
        {"Drag(1, -1)", {}, Drag(1, -1), {}},
        {"Keys(1, 0)", kWeighted, Keys(1, 0), WithWeights({{1, 2, 250}}, {.Alpha = 21})},
        {"Keys(0, -1)", {}, Keys(0, -1), {.Beta = 29}},
        {"Keys(1, 1)", {.Alpha = 89, .Beta = 89}, Keys(1, 1), {.Alpha = 89, .Beta = 89}},
        {"Drag(-400, 400)", {}, Drag(-400, 400), {.Alpha = 89, .Beta = 89}},
        // Values typed outside the range and not yet corrected.
        {"Keys(0, 0)", {.Alpha = 0, .Beta = 900}, Keys(0, 0), {.Alpha = 1, .Beta = 89}},
        // The window's texts stay as typed.
        {"Keys(-1, 0)",
         {.X1 = "-3e2", .X2 = "300.0"},
         Keys(-1, 0),
         {.X1 = "-3e2", .X2 = "300.0", .Alpha = 19}},
    };
    ExpectChanges(cases);
}

TEST(SceneChangesTest, TheWindowMovesIntoTheShortestTexts)
{
    const Case cases[] = {
        {"ZoomKeys(1)", kWeighted, ZoomKeys(1),
         WithWeights({{1, 2, 250}}, {.X1 = "-240", .X2 = "240", .Y1 = "-239.4"})},
        {"ZoomKeys(-1)", {}, ZoomKeys(-1), {.X1 = "-375", .X2 = "375", .Y1 = "-375.75"}},
        // About the image's top left corner, the plane point (-300, 306).
        {"Wheel(1, 0, 0)", {}, Wheel(1, 0, 0), {.X1 = "-300", .X2 = "180", .Y1 = "-178.8"}},
        {"Pan(10, 5)", kWeighted, Pan(10, 5),
         WithWeights({{1, 2, 250}}, {.X1 = "-312", .X2 = "288", .Y1 = "-294"})},
        // Texts that read as the edges are rewritten, also where they stay.
        {"Pan(0, 6)",
         {.X1 = "-3e2", .X2 = " 300.0", .Alpha = 45},
         Pan(0, 6),
         {.X1 = "-300", .X2 = "300", .Y1 = "-292.8", .Alpha = 45}},
        // A window that comes out as it was is still a window: it is set.
        {"Pan(0, 0)", kWeighted, Pan(0, 0), kWeighted},
        {"Wheel(0, 70, 80)", {}, Wheel(0, 70, 80), {}},
        {"Home()", {.X1 = "1", .X2 = "2", .Y1 = "3", .Alpha = 4, .Beta = 5}, Home(), {}},
        {"Home()", WithWeights({{1, 2, 250}}, {.X1 = "1e400", .Alpha = 0}), Home(), kWeighted},
    };
    ExpectChanges(cases);
}

// Where the texts cannot be read, or the new window (or the old one) could
// not be mapped onto the image, there is no scene after it.
TEST(SceneChangesTest, AWindowThatCannotBeReadOrMappedIsNoChange)
{
    const NoChange cases[] = {
        {"Pan(3, 3)", {.X1 = "1e400"}, Pan(3, 3)},
        {"ZoomKeys(1)", {.Y1 = "-1e999"}, ZoomKeys(1)},
        {"ZoomKeys(1)", {.X1 = "7", .X2 = "7.0", .Y1 = "0"}, ZoomKeys(1)},
        // Narrowed until the top edge rounds to the bottom one.
        {"ZoomKeys(10)", {.X1 = "0", .X2 = "20000", .Y1 = "1e20"}, ZoomKeys(10)},
        {"ZoomKeys(-1)", {.X1 = "-1e308", .X2 = "1e308", .Y1 = "0"}, ZoomKeys(-1)},
        {"Wheel(-3, 10, 10)", {.X1 = "-8e307", .X2 = "8e307"}, Wheel(-3, 10, 10)},
        {"Pan(-500, 0)", {.X1 = "8.9e307", .X2 = "1.7e308", .Y1 = "0"}, Pan(-500, 0)},
        // The same window again is none where it cannot be mapped.
        {"Pan(0, 0)", {.X1 = "7", .X2 = "7"}, Pan(0, 0)},
    };
    ExpectNoChanges(cases);
}

TEST(SceneChangesTest, ADragKeepsWhatIsShortOfADegree)
{
    DragRest rest;
    ParameterEntries scene = kWeighted;
    for (int k = 0; k < 7; ++k)
        scene = SceneTurnedByDrag(scene, 1, -1, rest);
    EXPECT_EQ(scene, WithWeights({{1, 2, 250}}, {.Alpha = 17, .Beta = 27}));
    EXPECT_EQ(rest.x, 1);
    EXPECT_EQ(rest.y, -1);
}

} // namespace
