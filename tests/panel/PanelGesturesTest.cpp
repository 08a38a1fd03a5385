// The view's gestures as the panel applies them: into its controls, as a
// user could have set them, each change redrawn through the same handlers.
#include "support/FaultTexts.h"
#include "support/PanelFixture.h"
#include "support/ShownRedraws.h"

#include "core/DecimalText.h"
#include "core/ViewGestures.h"
#include "core/WindowMapping.h"
#include "view/Scene.h"

#include <QAccessible>

#include <functional>

#include <string>
#include <vector>

namespace
{

class PanelGesturesTest : public PanelFixture
{
protected:
    std::string Text(const QLineEdit *edit) { return edit->text().toStdString(); }
    WindowEdges Edges()
    {
        return {DecimalToDouble(Text(panel().EditX1)), DecimalToDouble(Text(panel().EditX2)),
                DecimalToDouble(Text(panel().EditY1))};
    }
    ViewAngles Angles()
    {
        return {panel().HorizontalAngleEdit->Value(), panel().VerticalAngleEdit->Value()};
    }
    // Every redraw stops at the window mapping and shows its box: the boxes
    // count the redraws.
    void CountRedrawsByTheirBoxes()
    {
        panel().EditX1->setText("300");
        panel().EditX2->setText("300");
    }
    // The picture a redraw of what the panel holds draws, afresh.
    QImage Drawn()
    {
        Picture picture;
        Redraw(picture, panel().Entries());
        return picture.Bitmap().copy();
    }
};

TEST_F(PanelGesturesTest, ADragTurnsBothAnglesWithOneRedraw)
{
    CountRedrawsByTheirBoxes();
    panel().TurnByDrag(10, 6);
    EXPECT_EQ(Angles(), (ViewAngles{15, 33}));
    EXPECT_EQ(Text(panel().HorizontalAngleEdit->Editor()), "15");
    EXPECT_EQ(errors, std::vector<QString>{kDivisionByZeroText});
    // One angle alone, and a move short of a degree, which changes nothing.
    panel().TurnByDrag(0, -2);
    panel().TurnByDrag(1, 0);
    EXPECT_EQ(Angles(), (ViewAngles{15, 32}));
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(PanelGesturesTest, TurningClampsToTheSpinRangeAndDrawsTheNewAngles)
{
    panel().TurnByDrag(-400, 400);
    EXPECT_EQ(Angles(), (ViewAngles{89, 89}));
    EXPECT_TRUE(panel().LastRedraw().Complete());
    EXPECT_EQ(bitmap(), Drawn());
    CountRedrawsByTheirBoxes();
    // At the bounds the keys change nothing, so nothing is redrawn.
    panel().StepAngles(1, 1);
    EXPECT_EQ(Angles(), (ViewAngles{89, 89}));
    EXPECT_TRUE(errors.empty());
    panel().StepAngles(-1, 0);
    EXPECT_EQ(Angles(), (ViewAngles{88, 89}));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PanelGesturesTest, AZoomWritesTheShortestTextsAndTheTopEdgeAndRedraws)
{
    const std::optional<WindowEdges> zoomed =
        ZoomedWindow({-300, 300, -300}, 2, 120, 400, kImageWidth, kImageHeight);
    ASSERT_TRUE(zoomed);
    panel().ZoomAbout(2, {120, 400});
    EXPECT_EQ(Text(panel().EditX1), ShortestDecimal(zoomed->X1));
    EXPECT_EQ(Text(panel().EditX2), ShortestDecimal(zoomed->X2));
    EXPECT_EQ(Text(panel().EditY1), ShortestDecimal(zoomed->Y1));
    EXPECT_EQ(Edges(), *zoomed);
    EXPECT_EQ(Text(panel().EditY2),
              FormatTwoDecimals(TopEdgeKeepingAspect(zoomed->X1, zoomed->X2, zoomed->Y1,
                                                     kImageHeight, kImageWidth)));
    ASSERT_TRUE(panel().LastRedraw().window);
    EXPECT_EQ(panel().LastRedraw().window->X1, zoomed->X1);
    EXPECT_EQ(bitmap(), Drawn());
}

TEST_F(PanelGesturesTest, PanningAndZoomingAboutTheCentreGoThroughTheEdits)
{
    panel().Pan(10, 5);
    EXPECT_EQ(Edges(), (WindowEdges{-312, 288, -294}));
    panel().ZoomAboutCentre(-1);
    EXPECT_EQ(Edges(), *ZoomedWindow({-312, 288, -294}, -1, 250, 252.5, kImageWidth, kImageHeight));
    EXPECT_EQ(bitmap(), Drawn());
}

TEST_F(PanelGesturesTest, AWindowThatCannotBeMappedOrReadIsNotTaken)
{
    const struct {
        const char *x1, *x2, *y1;
        std::function<void(ControlPanel &)> gesture;
    } cases[] = {
        // Narrowed until the top edge rounds to the bottom one.
        {"0", "20000", "1e20", [](ControlPanel &p) { p.ZoomAboutCentre(10); }},
        {"1e400", "300", "-300", [](ControlPanel &p) { p.Pan(3, 3); }},
        {"7", "7", "0", [](ControlPanel &p) { p.ZoomAboutCentre(1); }},
        {"-1e308", "1e308", "0", [](ControlPanel &p) { p.ZoomAboutCentre(-1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x1);
        panel().EditX1->setText(c.x1);
        panel().EditX2->setText(c.x2);
        panel().EditY1->setText(c.y1);
        const QImage before = Snapshot();
        c.gesture(panel());
        EXPECT_EQ(Text(panel().EditX1), c.x1);
        EXPECT_EQ(Text(panel().EditX2), c.x2);
        EXPECT_EQ(Text(panel().EditY1), c.y1);
        EXPECT_EQ(bitmap(), before);
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(PanelGesturesTest, HomeRestoresTheStoredViewWithOneRedraw)
{
    panel().TurnByDrag(20, 20);
    panel().ZoomAbout(3, {10, 10});
    const QImage stored = [&] {
        Picture picture;
        Redraw(picture, ParameterEntries{});
        return picture.Bitmap().copy();
    }();
    panel().RestoreView();
    EXPECT_EQ(Angles(), (ViewAngles{20, 30}));
    EXPECT_EQ(Text(panel().EditX1), "-300");
    EXPECT_EQ(Text(panel().EditX2), "300");
    EXPECT_EQ(Text(panel().EditY1), "-300");
    EXPECT_EQ(Text(panel().EditY2), "306.00");
    EXPECT_EQ(bitmap(), stored);
    // The window comes back with the angles: one redraw, of the stored view.
    CountRedrawsByTheirBoxes();
    panel().RestoreView();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(bitmap(), stored);
}

// A zoom or a pan whose window comes out as it was writes it all the same,
// shows the top edge and redraws, as every other window does; the panel
// opens with the top edge unformatted, "306".
TEST_F(PanelGesturesTest, AWindowThatComesOutAsItWasIsShownAndRedrawnAllTheSame)
{
    const struct {
        const char *gesture;
        std::function<void(ControlPanel &)> apply;
    } cases[] = {
        {"Pan(0, 0)", [](ControlPanel &p) { p.Pan(0, 0); }},
        {"ZoomAbout(0, {70, 80})",
         [](ControlPanel &p) {
             p.ZoomAbout(0, {70, 80});
         }},
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
    ShownRedraws shown(view());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gesture);
        panel().EditY2->setText("306");
        panel().EditX1->setCursorPosition(2);
        c.apply(panel());
        EXPECT_EQ(Text(panel().EditX1), "-300");
        EXPECT_EQ(Text(panel().EditY2), "306.00");
        EXPECT_EQ(panel().EditX1->cursorPosition(), 0);
        EXPECT_EQ(shown.Take(), 1);
    }
}

// Home from the stored view writes it all the same: the top edge, the
// angles as their values' own texts, one redraw.
TEST_F(PanelGesturesTest, HomeAtTheStoredViewShowsItAllTheSame)
{
    panel().HorizontalAngleEdit->Editor()->setText("020");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
    ShownRedraws shown(view());
    panel().RestoreView();
    EXPECT_EQ(Text(panel().EditY2), "306.00");
    EXPECT_EQ(Text(panel().HorizontalAngleEdit->Editor()), "20");
    EXPECT_EQ(shown.Take(), 1);
    EXPECT_EQ(panel().Entries(), ParameterEntries{});
}

// A turn writes each angle as its value's own text, as typing the value
// would: a box's "089" becomes "89", also at the range's end, and a changed
// text is one redraw for both boxes; where neither text changes, none.
TEST_F(PanelGesturesTest, ATurnWritesTheAnglesAsTheirValuesOwnTexts)
{
    const struct {
        const char *gesture;
        const char *alphaTyped;
        std::function<void(ControlPanel &)> apply;
        const char *alpha, *beta;
        size_t redraws;
    } cases[] = {
        {"StepAngles(1, 0)", "089", [](ControlPanel &p) { p.StepAngles(1, 0); }, "89", "30", 1},
        {"StepAngles(0, 1)", "089", [](ControlPanel &p) { p.StepAngles(0, 1); }, "89", "31", 1},
        {"TurnByDrag(0, 2)", "089", [](ControlPanel &p) { p.TurnByDrag(0, 2); }, "89", "31", 1},
        {"StepAngles(1, 0)", "89", [](ControlPanel &p) { p.StepAngles(1, 0); }, "89", "30", 0},
        {"StepAngles(-1, 0)", " 5", [](ControlPanel &p) { p.StepAngles(-1, 0); }, "4", "30", 1},
    };
    CountRedrawsByTheirBoxes();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gesture << " from \"" << c.alphaTyped << "\"");
        panel().HorizontalAngleEdit->Editor()->setText(c.alphaTyped);
        panel().VerticalAngleEdit->SetValue(30);
        errors.clear();
        c.apply(panel());
        EXPECT_EQ(Text(panel().HorizontalAngleEdit->Editor()), c.alpha);
        EXPECT_EQ(Text(panel().VerticalAngleEdit->Editor()), c.beta);
        EXPECT_EQ(errors.size(), c.redraws);
    }
}

// Each gesture, as the view asks for it, is one redraw, seen as the one
// repaint that brings it onto the screen: both angles of a drag together,
// the three edges of a window together, Home's angles and window together.
TEST_F(PanelGesturesTest, EachGestureIsOneRedrawOnTheScreen)
{
    ViewWindow &v = view();
    PictureGestures &mouse = *v.Gestures;
    const struct {
        const char *gesture;
        std::function<void()> ask;
    } cases[] = {
        {"a drag turning both angles", [&] { emit mouse.turnRequested(10, -6); }},
        {"Right", [&] { emit v.angleStepRequested(1, 0); }},
        {"Down", [&] { emit v.angleStepRequested(0, -1); }},
        {"a pan", [&] { emit mouse.panRequested(10, 5); }},
        {"two notches of the wheel", [&] { emit mouse.zoomRequested(2, QPoint(120, 400)); }},
        {"+", [&] { emit v.zoomAboutCentreRequested(1); }},
        {"-", [&] { emit v.zoomAboutCentreRequested(-1); }},
        // The angles and the window have all changed by now.
        {"Home", [&] { emit v.restoreViewRequested(); }},
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ShownRedraws shown(v);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gesture);
        c.ask();
        EXPECT_EQ(shown.Take(), 1);
        EXPECT_TRUE(panel().LastRedraw().Complete());
    }
    EXPECT_EQ(Angles(), (ViewAngles{20, 30}));
    EXPECT_TRUE(errors.empty());
}

// What a screen reader reads of the changed controls and of the picture. The
// boxes announce each change of their text through the same path as typing
// (the spin edits' change signal, the edits' own text update).
TEST_F(PanelGesturesTest, AScreenReaderReadsTheNewValuesAndTheNewPicture)
{
    panel().TurnByDrag(-2, 4);
    panel().Pan(5, 0);
    const auto read = [](QWidget *control, QAccessible::Text kind) {
        return QAccessible::queryAccessibleInterface(control)->text(kind).toStdString();
    };
    EXPECT_EQ(read(panel().HorizontalAngleEdit, QAccessible::Value), "21");
    EXPECT_EQ(read(panel().VerticalAngleEdit, QAccessible::Value), "32");
    EXPECT_EQ(read(panel().EditX1, QAccessible::Value), "-306");
    EXPECT_EQ(read(panel().EditX2, QAccessible::Value), "294");
    EXPECT_EQ(read(view().Image, QAccessible::Description),
              "Left -306, right 294, bottom -300, top 306; "
              "horizontal angle 21°, vertical angle 32°.");
}

} // namespace
