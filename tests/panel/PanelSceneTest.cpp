// The panel's scene: every change is one scene, shown in the controls in one
// step and redrawn once.
#include "support/FaultTexts.h"
#include "support/PanelFixture.h"
#include "support/SceneEntries.h"

#include "view/Scene.h"

#include <QtTest/QTest>

#include <vector>

namespace
{

class PanelSceneTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        QObject::connect(&panel(), &ControlPanel::sceneChanged,
                         [this](const ParameterEntries &scene) { scenesSet.push_back(scene); });
    }

    std::string Text(const QLineEdit *edit) { return edit->text().toStdString(); }
    std::string Text(const SpinEdit *spin) { return Text(spin->Editor()); }

    // The picture a redraw of the scene draws, afresh.
    static QImage Drawn(const ParameterEntries &scene)
    {
        Picture picture;
        Redraw(picture, scene);
        return picture.Bitmap().copy();
    }

    std::vector<ParameterEntries> scenesSet;
};

TEST_F(PanelSceneTest, ASceneSetIsShownInEveryControlAndDrawnOnce)
{
    const ParameterEntries scene =
        WithWeights({{0, 0, 50}, {2, 1, 900}, {3, 3, 0}},
                    {.X1 = "-150", .X2 = "1.5E2", .Y1 = " -40", .Alpha = 45, .Beta = 0});
    panel().SetScene(scene);
    EXPECT_EQ(Text(panel().EditX1), "-150");
    EXPECT_EQ(Text(panel().EditX2), "1.5E2");
    EXPECT_EQ(Text(panel().EditY1), " -40");
    // The top edge follows the window's new texts, as after leaving an edit.
    EXPECT_EQ(Text(panel().EditY2), "263.00");
    EXPECT_EQ(Text(panel().HorizontalAngleEdit), "45");
    EXPECT_EQ(Text(panel().VerticalAngleEdit), "0");
    EXPECT_EQ(Text(panel().WeightSpinEdit(0, 0)), "50");
    EXPECT_EQ(Text(panel().WeightSpinEdit(2, 1)), "900");
    EXPECT_EQ(Text(panel().WeightSpinEdit(3, 3)), "0");
    EXPECT_EQ(Text(panel().WeightSpinEdit(1, 1)), "100");
    EXPECT_EQ(panel().Entries(), scene);
    EXPECT_EQ(panel().CurrentScene(), scene);
    EXPECT_EQ(scenesSet, std::vector<ParameterEntries>{scene});
    // A vertical angle of 0 stops the view's set-up: the one box is the one
    // redraw, the changed boxes' signals held.
    EXPECT_EQ(errors, std::vector<QString>{kDivisionByZeroText});
    EXPECT_EQ(bitmap(), Drawn(scene));
}

// Typing "-" or "012" must not be rewritten under the user's fingers when the
// scene comes back to the box as its value.
TEST_F(PanelSceneTest, ABoxThatReadsAsItsValueKeepsItsText)
{
    QTest::keyClick(panel().WeightSpinEdit(1, 1)->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel().WeightSpinEdit(1, 1)->Editor(), "012");
    panel().HorizontalAngleEdit->Editor()->setText("-");
    panel().EditX1->setText("-3e2");
    const QImage typed = Snapshot();
    scenesSet.clear();
    panel().SetScene(WithWeights({{1, 1, 12}}, {.X1 = "-300", .Alpha = 1}));
    EXPECT_EQ(Text(panel().WeightSpinEdit(1, 1)), "012");
    EXPECT_EQ(Text(panel().HorizontalAngleEdit), "-");
    // An edit holds the text, not its value.
    EXPECT_EQ(Text(panel().EditX1), "-300");
    EXPECT_EQ(bitmap(), typed);
    EXPECT_EQ(scenesSet.size(), 1u);
}

TEST_F(PanelSceneTest, EveryChangeOfAControlIsOneSceneOfWhatTheControlsHold)
{
    panel().EditX2->setText("200");
    QTest::keyClick(panel().WeightSpinEdit(2, 2)->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel().WeightSpinEdit(2, 2)->Editor(), "-5");
    QTest::keyClick(panel().VerticalAngleEdit, Qt::Key_Up);
    const ParameterEntries typed = {.X2 = "200"};
    EXPECT_EQ(scenesSet, (std::vector<ParameterEntries>{
                             WithWeights({{2, 2, 0}}, typed), WithWeights({{2, 2, -5}}, typed),
                             WithWeights({{2, 2, -5}}, {.X2 = "200", .Beta = 35})}));
    EXPECT_EQ(Text(panel().WeightSpinEdit(2, 2)), "-5");
    panel().StartButton->click();
    EXPECT_EQ(scenesSet.size(), 4u);
    EXPECT_EQ(scenesSet.back(), scenesSet[2]);
    EXPECT_EQ(bitmap(), Drawn(scenesSet.back()));
}

// A gesture that changes nothing sets no scene: the boxes count the redraws.
TEST_F(PanelSceneTest, AGestureThatChangesNothingSetsNoScene)
{
    panel().EditX1->setText("7");
    panel().EditX2->setText("7");
    panel().StepAngles(-100, 0);
    panel().StepAngles(-1, 0);
    panel().TurnByDrag(1, 0);
    panel().ZoomAboutCentre(1);
    panel().Pan(3, 4);
    EXPECT_EQ(scenesSet.size(), 1u);
    EXPECT_EQ(errors, std::vector<QString>{kDivisionByZeroText});
    // Home is the stored view, also where it is there already.
    panel().RestoreView();
    panel().RestoreView();
    EXPECT_EQ(scenesSet,
              (std::vector<ParameterEntries>{{.X1 = "7", .X2 = "7", .Alpha = 1}, {}, {}}));
}

} // namespace
