// A rendering is the picture the panel's view holds after the program's
// start and one press of Start with the same entries, and the error it
// shows: the panel made here is the yardstick.

#include "view/Rendering.h"

#include "support/FaultTexts.h"
#include "support/NamedCases.h"
#include "support/PanelFixture.h"
#include "support/Pictures.h"
#include "support/QuietPanel.h"
#include "support/SceneEntries.h"

namespace
{

struct RenderingCase {
    const char *name;
    ParameterEntries entries;
    QString error; // empty when the redraw runs to its end
};

using named_cases::PrintTo;

class RenderingTest : public PanelFixture, public ::testing::WithParamInterface<RenderingCase>
{
protected:
    // The entries typed into a fresh panel, then Start.
    void PressStartWith(const ParameterEntries &entries)
    {
        EnterQuietly(panel(), AsTexts(entries));
        panel().Redraw();
    }
};

TEST_P(RenderingTest, IsWhatTheViewHoldsAfterStart)
{
    const Rendering rendering = Render(GetParam().entries);
    PressStartWith(GetParam().entries);
    EXPECT_TRUE(SamePicture(rendering.picture, bitmap()));
    EXPECT_EQ(rendering.error, GetParam().error);
    EXPECT_EQ(errors, GetParam().error.isEmpty() ? std::vector<QString>{}
                                                 : std::vector<QString>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RenderingTest,
    ::testing::Values(
        RenderingCase{"StoredValues", {}, ""},
        RenderingCase{"ASmallWindowAndSteepAngles",
                      {.X1 = "-60", .X2 = "45.5", .Y1 = "-20", .Alpha = 80, .Beta = 5},
                      ""},
        RenderingCase{"HeavyAndNegativeWeights", WithWeights({{1, 2, -350}}), ""},
        RenderingCase{"EqualEdges", {.X1 = "300"}, kDivisionByZeroText},
        RenderingCase{"AQuarterTurnThatFails", {.Alpha = 90, .Beta = 24}, kInvalidOperationText},
        RenderingCase{"AZeroFirstWeight", WithWeights({{0, 0, 0}}), kInvalidOperationText},
        RenderingCase{"AnEdgeBeyondTheDoubles", {.Y1 = "-1e999"}, kOverflowText}),
    CaseName);

} // namespace
