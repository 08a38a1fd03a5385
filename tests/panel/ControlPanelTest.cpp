/*
 * Checks the control panel and the view window it draws into, from the opening layout to the end
 * of the program. Tests fill edits and spin boxes, then call a handler such as Redraw or
 * ShowTopEdge or send keys and clicks, and read the outcome from the last redraw's record, the
 * picture, EditY2 and the collected errors. One table, built by Layout, serves the tests of
 * geometry, captions and overlaps. Two derived fixtures go further: one compares the picture with
 * the pixels on the screen, the other runs handlers under foreign floating-point states. Errors
 * gather across calls, so an expected list covers a test's earlier steps too.
 */
#include "support/CallerFloatStates.h"
#include "support/FaultTexts.h"
#include "support/PanelFixture.h"
#include "support/ShownRedraws.h"

#include "core/FloatEnvironment.h"
#include "core/Surface.h"

#include "support/Pictures.h"
#include "view/Scene.h"

#include <QScreen>

#include <algorithm>
#include <cfenv>
#include <optional>
#include <string>
#include <vector>

namespace
{

using ControlPanelTest = PanelFixture;

constexpr Colour kWhite = kBackground;

struct SpinRange {
    int32_t min, max, increment;
};
constexpr SpinRange kAngleRange{1, 89, 5};
// Weights are entered in hundredths: 100 stands for a weight of 1, so the box runs from 0 to 5 in
// steps of 0.1.
constexpr SpinRange kWeightRange{0, 500, 10};

// One control as the panel lays it out: place and size (for a static text the
// size it takes for its caption), caption or initial text, and settings.
struct LaidOutControl {
    // Belongs to the panel, so a layout must not be used after its panel is gone.
    QWidget *control;
    QRect geometry;
    QString text;
    // Set for the spin edits alone; the geometry test asserts that it is there before reading it.
    std::optional<SpinRange> range = std::nullopt;
    bool enabled = true;
};

// Every control of the panel as it opens.
std::vector<LaidOutControl> Layout(ControlPanel &p)
{
    // Only the spaces bring the digits over columns that are 48 pixels apart, so the caption is
    // compared to the last space. GridNumbersStandOverTheirColumnsAndBesideTheirRows measures
    // where the digits really end up in the font used.
    const QString columnNumbers =
        "0" + QString(13, ' ') + "1" + QString(14, ' ') + "2" + QString(15, ' ') + "3";
    // Places and texts are written out here instead of being read from the panel, so that a moved
    // or renamed control fails a test. A control added to the panel needs an entry here, or the
    // count in TheLayoutHoldsEveryControlAndNoTwoOverlap no longer agrees.
    std::vector<LaidOutControl> layout = {
        {p.ViewingAnglesCaption, {7, 7, 96, 20}, "Viewing Angles"},
        {p.HorizontalAngleCaption, {7, 33, 94, 20}, "Horizont. Angle"},
        {p.VerticalAngleCaption, {7, 59, 87, 20}, "Vertical Angle"},
        {p.HorizontalAngleEdit, {104, 32, 49, 22}, "20", kAngleRange},
        {p.VerticalAngleEdit, {104, 56, 49, 22}, "30", kAngleRange},
        {p.ScaleCaption, {167, 7, 39, 20}, "Scale"},
        {p.XCaption, {167, 33, 20, 20}, "x ="},
        {p.YCaption, {167, 59, 21, 20}, "y ="},
        {p.EditX1, {193, 33, 40, 21}, "-300"},
        {p.EditX2, {239, 33, 39, 21}, "300"},
        {p.EditY1, {193, 59, 40, 21}, "-300"},
        {p.EditY2, {239, 59, 39, 21}, "306", std::nullopt, false},
        {p.StartButton, {197, 85, 39, 20}, "Start"},
        {p.ExitButton, {242, 85, 40, 20}, "Exit"},
        {p.WeightsMark, {24, 112, 16, 20}, "m"},
        {p.ColumnNumbers, {56, 115, 154, 17}, columnNumbers},
        {p.RowNumbers[0], {24, 140, 10, 17}, "0"},
        {p.RowNumbers[1], {24, 164, 10, 17}, "1"},
        {p.RowNumbers[2], {24, 188, 10, 17}, "2"},
        {p.RowNumbers[3], {24, 212, 10, 17}, "3"},
    };
    // The boxes are 41 x 22 on a grid of 48 x 24, which leaves 7 pixels between columns and 2
    // between rows. Row 2, column 3 stands at 40 + 144 = 184, 136 + 48 = 184.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            layout.push_back(
                {p.WeightSpinEdit(i, j), {40 + 48 * j, 136 + 24 * i, 41, 22}, "100", kWeightRange});
    return layout;
}

// Names a control in failure messages. The text is read as a Qt property, so one function serves
// labels, edits and buttons without a cast; a class without that property shows an empty text.
std::string Describe(const QWidget *control)
{
    const QRect r = control->geometry();
    return QString("%1 \"%2\" at %3, %4, %5 x %6")
        .arg(control->metaObject()->className())
        .arg(control->property("text").toString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

TEST_F(ControlPanelTest, StartsWithBothWindowsInPlaceAndAWhiteView)
{
    EXPECT_EQ(view().windowTitle(), "Orthographical Axonometry of Parametric Surface");
    EXPECT_EQ(view().pos(), QPoint(350, 90));
    EXPECT_EQ(view().size(), QSize(500, 505));
    EXPECT_TRUE(view().isVisible());
    EXPECT_EQ(view().Image->size(), QSize(500, 505));
    EXPECT_EQ(view().Image->pos(), QPoint(1, 1));
    EXPECT_EQ(bitmap().size(), QSize(500, 505));
    EXPECT_EQ(bitmap().format(), QImage::Format_BGR888);
    // A single entry holding all 252500 pixels proves that no pixel has another colour.
    EXPECT_EQ(CountColours(bitmap()), (ColourCounts{{kWhite, 500 * 505}}));

    EXPECT_EQ(panel().windowTitle(), "Quillmere - Control Panel");
    EXPECT_EQ(panel().pos(), QPoint(38, 90));
    // Nothing has been drawn: no redraw has set up the mapping yet.
    EXPECT_EQ(view().Picture().Mapping(), WindowMapping{});
    EXPECT_TRUE(errors.empty());
}

TEST_F(ControlPanelTest, ControlsStandWhereTheLayoutPutsThem)
{
    for (const LaidOutControl &c : Layout(panel())) {
        SCOPED_TRACE(Describe(c.control));
        // A static text takes its size from its caption and the font's metrics, so width and
        // height may differ by 2 pixels. Its position and the whole geometry of other controls
        // must match exactly.
        if (qobject_cast<StaticText *>(c.control)) {
            EXPECT_EQ(c.control->pos(), c.geometry.topLeft());
            EXPECT_NEAR(c.control->width(), c.geometry.width(), 2);
            EXPECT_NEAR(c.control->height(), c.geometry.height(), 2);
        } else {
            EXPECT_EQ(c.control->geometry(), c.geometry);
        }
        EXPECT_EQ(c.control->isEnabled(), c.enabled);
        if (const auto *spin = qobject_cast<SpinEdit *>(c.control)) {
            EXPECT_EQ(spin->text(), c.text);
            // Text and number are checked apart, since the box could show one value and report
            // another.
            EXPECT_EQ(spin->Value(), c.text.toInt());
            // Stops the test here, because the lines below dereference the range.
            ASSERT_TRUE(c.range);
            EXPECT_EQ(spin->MinValue(), c.range->min);
            EXPECT_EQ(spin->MaxValue(), c.range->max);
            EXPECT_EQ(spin->Increment(), c.range->increment);
        } else {
            EXPECT_EQ(c.control->property("text").toString(), c.text);
        }
    }
}

// The ink of a static text's caption, in the text's own coordinates.
QRect CaptionInk(const StaticText &text)
{
    // tightBoundingRect measures from the start of the baseline, so ink above the baseline has a
    // negative y. Moving it by the ascent and the label's inner corner gives label coordinates.
    // This holds for a caption set at the top left without an indent.
    const QFontMetrics metrics(text.font());
    const QRect area = text.contentsRect().marginsRemoved(QMargins(1, 1, 1, 1) * text.margin());
    return metrics.tightBoundingRect(text.text())
        .translated(area.left(), area.top() + metrics.ascent());
}

TEST_F(ControlPanelTest, StaticTextsTakeTheRoomTheirCaptionsNeed)
{
    for (const LaidOutControl &c : Layout(panel())) {
        const auto *text = qobject_cast<StaticText *>(c.control);
        if (!text)
            continue;
        SCOPED_TRACE(Describe(text));
        // QFontInfo tells which font is really used, where QFont would only repeat the one asked
        // for. With a substituted font the widths below would say nothing about the intended
        // layout.
        EXPECT_EQ(QFontInfo(text->font()).family(), "Liberation Sans");
        EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text()));
        // Checked besides the advance width, since a glyph's ink can reach past its advance and be
        // cut off at the label's edge.
        EXPECT_TRUE(text->rect().contains(CaptionInk(*text)))
            << "ink " << CaptionInk(*text).x() << ".." << CaptionInk(*text).right() << " in a text "
            << text->width() << " wide";
    }
}

TEST_F(ControlPanelTest, TheLayoutHoldsEveryControlAndNoTwoOverlap)
{
    const std::vector<LaidOutControl> layout = Layout(panel());
    // Direct children only: a widget nested inside a control, such as an editor in a spin edit,
    // has no entry of its own in the layout.
    const QList<QWidget *> children = panel().findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Equal counts, together with each child being found exactly once below, make the match one to
    // one: no entry is left over and no control is listed twice.
    ASSERT_EQ(layout.size(), size_t(children.size()));
    for (const QWidget *child : children)
        EXPECT_EQ(std::ranges::count(layout, child, &LaidOutControl::control), 1)
            << Describe(child) << " in the layout";
    // Starting b after a takes each pair once and never compares a control with itself.
    for (size_t a = 0; a < layout.size(); ++a)
        for (size_t b = a + 1; b < layout.size(); ++b)
            EXPECT_FALSE(layout[a].control->geometry().intersects(layout[b].control->geometry()))
                << Describe(layout[a].control) << " meets " << Describe(layout[b].control);
}

TEST_F(ControlPanelTest, GridNumbersStandOverTheirColumnsAndBesideTheirRows)
{
    const StaticText &columns = *panel().ColumnNumbers;
    const QFontMetrics metrics(columns.font());
    // QLabel reports an indent of -1 when none is set, which must not shift the text to the left,
    // hence the lower bound of 0.
    const int textLeft = columns.x() + columns.margin() + std::max(columns.indent(), 0);
    for (int j = 0; j < 4; ++j) {
        const QString digit = QString::number(j);
        // Each digit occurs once in the caption, so the first match is the right one.
        const qsizetype index = columns.text().indexOf(digit);
        // The advance of all the text before the digit gives the pen position; the centre of the
        // digit's own ink is added to that. The spaces count through their advance although they
        // leave no ink.
        const double inkCentre = textLeft + metrics.horizontalAdvance(columns.text().left(index)) +
                                 metrics.tightBoundingRect(digit).center().x();
        // Half of the box's width of 41 is 20.5: column 0 has its centre at 60.5, column 3 at
        // 204.5.
        const double columnCentre = panel().WeightSpinEdit(0, j)->geometry().x() + 20.5;
        EXPECT_NEAR(inkCentre, columnCentre, 3) << "column " << j;
    }
    const StaticText *rows[] = {panel().RowNumbers[0], panel().RowNumbers[1], panel().RowNumbers[2],
                                panel().RowNumbers[3]};
    for (int i = 0; i < 4; ++i) {
        const double inkCentre = rows[i]->y() + CaptionInk(*rows[i]).center().y();
        // QRect::center works in whole pixels: row 0 covers 136 to 157 and gives 146. The
        // tolerance of 3 takes in that rounding.
        const double rowCentre = panel().WeightSpinEdit(i, 0)->geometry().center().y();
        EXPECT_NEAR(inkCentre, rowCentre, 3) << "row " << i;
    }
}

TEST_F(ControlPanelTest, TabVisitsTheControlsInTheStoredOrder)
{
    // The weights do not follow row by row: 3, 1 comes after 2, 0, and 2, 1 only after 3, 0.
    // Sorting this list would break the test. EditY2 is absent because a disabled control takes no
    // focus by Tab.
    const std::vector<QWidget *> order = {panel().StartButton,
                                          panel().EditX1,
                                          panel().EditX2,
                                          panel().EditY1,
                                          panel().ExitButton,
                                          panel().HorizontalAngleEdit,
                                          panel().VerticalAngleEdit,
                                          panel().WeightSpinEdit(0, 0),
                                          panel().WeightSpinEdit(0, 1),
                                          panel().WeightSpinEdit(0, 2),
                                          panel().WeightSpinEdit(0, 3),
                                          panel().WeightSpinEdit(1, 0),
                                          panel().WeightSpinEdit(1, 1),
                                          panel().WeightSpinEdit(1, 2),
                                          panel().WeightSpinEdit(1, 3),
                                          panel().WeightSpinEdit(2, 0),
                                          panel().WeightSpinEdit(3, 1),
                                          panel().WeightSpinEdit(2, 2),
                                          panel().WeightSpinEdit(2, 3),
                                          panel().WeightSpinEdit(3, 0),
                                          panel().WeightSpinEdit(2, 1),
                                          panel().WeightSpinEdit(3, 2),
                                          panel().WeightSpinEdit(3, 3),
                                          panel().StartButton};
    panel().StartButton->setFocus();
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        // In a compound control the focus may sit on an inner widget, so an ancestor of the
        // focused widget counts as well. The key goes to the focused widget itself, as it would
        // from a keyboard.
        ASSERT_TRUE(order[k]->isAncestorOf(QApplication::focusWidget()) ||
                    order[k] == QApplication::focusWidget())
            << "step " << k;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(ControlPanelTest, EachWeightSpinEditFeedsItsOwnWeight)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Every value ends in 1, so none can be mistaken for another or for the initial 100:
            // weight 2, 1 gets 10 * 9 + 1 = 91, the last one 151.
            SetWeight(i, j, 10 * (4 * i + j) + 1);
            const ParameterEntries entries = panel().Entries();
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    // Weights are set in row order, so those up to i, j hold their new values and
                    // the later ones still 100. Checking all 16 after each step finds a box that
                    // feeds a second weight too.
                    const bool set = 4 * k + l <= 4 * i + j;
                    EXPECT_EQ(entries.Weights[k][l], set ? 10 * (4 * k + l) + 1 : 100)
                        << k << l << " after setting " << i << j;
                }
        }
}

// Every weight's box redraws on each change, once: one repaint brings the
// redraw onto the screen, with the weight as set (150 is 1.5).
TEST_F(ControlPanelTest, EachWeightSpinEditRedrawsOnceOnAChange)
{
    // Qt paints a window only once it is exposed, so no redraw could be counted as shown before
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
    ShownRedraws shown(view());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "SetWeight(" << i << ", " << j << ", 150)");
            SetWeight(i, j, 150);
            // One is expected in every round, so Take has to count from the previous call, not
            // from the start.
            EXPECT_EQ(shown.Take(), 1);
            ASSERT_TRUE(panel().LastRedraw().Complete());
            ASSERT_TRUE(panel().LastRedraw().scene);
            // 1.5 has an exact binary form, so an exact comparison is right here.
            EXPECT_EQ(panel().LastRedraw().scene->Model.weights[i][j], 1.5);
        }
}

TEST_F(ControlPanelTest, EntriesAreTheTextsAndTheSpinValuesAsTheyStand)
{
    panel().EditX1->setText(" .5");
    panel().EditX2->setText("1.5E2");
    panel().EditY1->setText("12abc");
    panel().HorizontalAngleEdit->SetValue(0); // outside the range: reaches the program unchanged
    panel().VerticalAngleEdit->Editor()->setText("-"); // no number: the box's minimum
    // Above the box's maximum of 500, and expected to come through as 900: the range does not
    // limit values set by the program.
    SetWeight(2, 1, 900);
    const ParameterEntries entries = panel().Entries();
    // The texts come back unparsed, leading space and trailing letters included; they are turned
    // into numbers only in a redraw, as the next test shows.
    EXPECT_EQ(entries.X1, " .5");
    EXPECT_EQ(entries.X2, "1.5E2");
    EXPECT_EQ(entries.Y1, "12abc");
    EXPECT_EQ(entries.Alpha, 0);
    EXPECT_EQ(entries.Beta, 1);
    EXPECT_EQ(entries.Weights[2][1], 900);
}

TEST_F(ControlPanelTest, ARedrawDrawsTheEntriesAsRead)
{
    panel().EditX1->setText(" .5");
    panel().EditX2->setText("1.5E2");
    panel().EditY1->setText("12abc");
    panel().Redraw();
    ASSERT_TRUE(panel().LastRedraw().window);
    // Reading skips the leading space, accepts an exponent and stops at the first character that
    // does not belong to a number, so "12abc" gives 12 and no error.
    EXPECT_EQ(panel().LastRedraw().window->X1, 0.5);
    EXPECT_EQ(panel().LastRedraw().window->X2, 150);
    EXPECT_EQ(panel().LastRedraw().window->Y1, 12);
}

// What the view window's own copy on the screen holds of the image, not what
// painting it afresh would give, and the same part of the picture.
class ControlPanelScreenTest : public ControlPanelTest
{
protected:
    // Requires screen and picture to agree before a test starts, so that a later difference comes
    // from the redraw under test.
    void SetUp() override
    {
        ControlPanelTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
        // The window's part of the image (the frame's edge is outside it).
        const QPoint image = view().Image->mapTo(&view(), QPoint(0, 0));
        // The image may reach beyond the window, and pixels out there cannot be grabbed. An image
        // at 1, 1 in a window of 500 x 505 loses its last column and row, which leaves 499 x 504.
        shown_ = QRect(image, view().Image->size()) & view().rect();
        ASSERT_EQ(OnTheScreen(), InThePicture());
    }

    // Reads the pixels from the window system. QWidget::grab would paint the widget afresh and so
    // hide a missing update.
    QImage OnTheScreen()
    {
        return view()
            .screen()
            ->grabWindow(view().winId(), shown_.x(), shown_.y(), shown_.width(), shown_.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QImage InThePicture()
    {
        // Starts at 0, 0 because shown_ begins at the image's top left corner and is cut only at
        // the right and bottom. Both sides are converted to RGB32, since images of different
        // formats need not compare equal.
        return bitmap()
            .copy(QRect(QPoint(0, 0), shown_.size()))
            .convertToFormat(QImage::Format_RGB32);
    }

private:
    QRect shown_;
};

// The picture of a whole redraw is on the screen when the handler returns,
// before any event is handled again.
TEST_F(ControlPanelScreenTest, AWholeRedrawIsOnTheScreenWhenTheHandlerReturns)
{
    panel().Redraw();
    ASSERT_TRUE(panel().LastRedraw().Complete());
    // Without this, a redraw that drew nothing would pass, as a blank screen equals a blank
    // picture.
    ASSERT_GT(CountColours(bitmap()).size(), 1u);
    // Compared at once: waiting or handling events here would let a late paint through and defeat
    // the test.
    EXPECT_EQ(OnTheScreen(), InThePicture());
}

// What a redraw that stopped had drawn with the pen reaches the screen once
// events are handled again.
TEST_F(ControlPanelScreenTest, WhatAStoppedRedrawDrewReachesTheScreen)
{
    // A first weight of zero makes the redraw stop with an error after part of the picture has
    // been drawn.
    SetWeight(0, 0, 0);
    panel().Redraw();
    ASSERT_FALSE(panel().LastRedraw().Complete());
    ASSERT_GT(CountColours(bitmap()).size(), 1u);
    // qWaitFor handles events until the two agree or its time runs out, so this allows the delay
    // that the test above forbids.
    EXPECT_TRUE(QTest::qWaitFor([&] { return OnTheScreen() == InThePicture(); }));
}

TEST_F(ControlPanelTest, LeavingAnEditShowsTheDerivedTopEdge)
{
    // The top edge is Y1 + (X2 - X1) * 505 / 500, which keeps the image's proportions: -300 + 450
    // * 1.01 = 154.50. Reversed edges give a negative width and -300 - 606 = -906.00. Texts
    // without a number read as 0.
    const struct {
        const char *x1, *x2, *y1, *y2;
    } cases[] = {
        {"-300", "300", "-300", "306.00"}, {"-150", "300", "-300", "154.50"},
        {"-300", "0", "-300", "3.00"},     {"300", "-300", "-300", "-906.00"},
        {"-10", "10", "0", "20.20"},       {"abc", "", "-", "0.00"},
    };
    for (const auto &c : cases) {
        panel().EditX1->setText(c.x1);
        panel().EditX2->setText(c.x2);
        panel().EditY1->setText(c.y1);
        panel().ShowTopEdge();
        EXPECT_EQ(panel().EditY2->text(), c.y2) << c.x1 << ' ' << c.x2 << ' ' << c.y1;
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CountColours(bitmap()), (ColourCounts{{kWhite, 500 * 505}})); // nothing redrawn
}

TEST_F(ControlPanelTest, EditY2ShowsALongValueFromItsFirstCharacter)
{
    // The value is -300 + 123756 * 1.01 = 124693.56, too long for a box 39 pixels wide. A line
    // edit scrolls to keep its cursor in view, and setText leaves the cursor at the end, which
    // would show the tail.
    panel().EditX2->setText("123456");
    panel().ShowTopEdge();
    ASSERT_EQ(panel().EditY2->text(), "124693.56");
    // A box wide enough for the whole value shows it from its start; the
    // narrow box must show the same on the columns it has.
    QLineEdit wide("124693.56", &panel());
    // Same height, parent and disabled state as EditY2, so that font, colours and frame agree and
    // only the width differs.
    wide.setGeometry(QRect(panel().EditY2->pos(), QSize(200, panel().EditY2->height())));
    wide.setEnabled(false);
    wide.show();
    // Thirty of the narrow box's 39 columns: its right edge is left out, because the wide box has
    // text there instead of a frame.
    const QRect start(0, 0, 30, panel().EditY2->height());
    const auto pixels = [&start](QWidget *box) {
        return box->grab(start).toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(SamePicture(pixels(panel().EditY2), pixels(&wide)));
}

TEST_F(ControlPanelTest, TopEdgeOverflowKeepsThePreviousText)
{
    // The first text is already too large for a double when read. The second can be read, but 1.01
    // times it is about 1.81e308, beyond the largest double of about 1.80e308.
    for (const char *x2 : {"1e400", "1.79e308"}) {
        panel().EditX2->setText(x2);
        panel().ShowTopEdge();
    }
    // The opening text has no decimals while a computed one has two, so "306" shows that the box
    // was not written at all.
    EXPECT_EQ(panel().EditY2->text(), "306");
    EXPECT_EQ(errors, (std::vector<QString>{kOverflowText, kOverflowText}));
}

TEST_F(ControlPanelTest, TopEdgeIgnoresTheViewWindowsSize)
{
    panel().EditX1->setText("-150");
    // With the window's proportions the edge would be -300 + 450 * 200 / 300 = 0.00, and a window
    // of no size would have no proportions at all. The image keeps its 500 x 505, and the edge
    // depends on that.
    view().resize(300, 200);
    panel().ShowTopEdge();
    EXPECT_EQ(panel().EditY2->text(), "154.50");
    view().resize(0, 0);
    panel().ShowTopEdge();
    EXPECT_EQ(panel().EditY2->text(), "154.50");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(view().Image->size(), QSize(500, 505));
}

TEST_F(ControlPanelTest, LeavingAnEditForStartShowsTheTopEdgeBeforeTheRedraw)
{
    // The edit needs the focus first, since it is losing it to the button that updates the top
    // edge. Ctrl+A selects the old text so that typing replaces it.
    panel().EditX1->setFocus();
    QTest::keyClick(panel().EditX1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel().EditX1, "-150");
    std::vector<QString> seen;
    // The entry for pressed proves that EditY2 was up to date before the click was complete, and
    // so before the redraw that the click starts.
    QObject::connect(panel().StartButton, &QPushButton::pressed,
                     [&] { seen.push_back("pressed, EditY2 " + panel().EditY2->text()); });
    QObject::connect(panel().StartButton, &QPushButton::clicked,
                     [&] { seen.push_back("clicked, EditY2 " + panel().EditY2->text()); });
    QTest::mouseClick(panel().StartButton, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<QString>{"pressed, EditY2 154.50", "clicked, EditY2 154.50"}));
    ASSERT_TRUE(panel().LastRedraw().window);
    EXPECT_EQ(panel().LastRedraw().window->X1, -150);
    EXPECT_EQ(panel().LastRedraw().window->Y2, 154.5);
}

// A redraw that stops while reading changes nothing: the picture and the
// window it was drawn for stay as they were.
TEST_F(ControlPanelTest, OverflowWhileReadingKeepsTheWindowAndThePicture)
{
    panel().Redraw();
    const QImage before = Snapshot();
    const WindowMapping mapping = view().Picture().Mapping();
    // Both -200 and -100 can be read; only X2 fails. A redraw that stored each value as it was
    // read would leave a mixed window behind, which the checks below would notice.
    panel().EditX1->setText("-200");
    panel().EditX2->setText("1e400");
    panel().EditY1->setText("-100");
    // Changing a weight starts the redraw; setting the edits' texts does not, hence a single
    // error.
    SetWeight(0, 0, 50);
    EXPECT_EQ(errors, std::vector<QString>{kOverflowText});
    EXPECT_EQ(panel().LastRedraw().step, RedrawStep::ReadingParameters);
    EXPECT_EQ(view().Picture().Mapping(), mapping);
    EXPECT_TRUE(view().Image->accessibleDescription().startsWith(
        "Left -300, right 300, bottom -300, top 306;"));
    EXPECT_TRUE(SamePicture(bitmap(), before));
}

// A library may leave the floating-point unit at double precision or another
// rounding; the handlers still compute with the arithmetic's own state and
// hand the caller's back.
class ControlPanelFloatStateTest : public ControlPanelTest
{
protected:
    struct Outcome {
        QImage pixels;
        std::vector<QString> errors;
        QString y2;
        ControlState stateAfter;
    };

    // Runs a handler under the given state; reads the state it hands back
    // before anything else runs under it.
    Outcome Run(void (ControlPanel::*handler)(), const CallerState &state)
    {
        errors.clear();
        // Clears to a colour of its own, so that a picture left by an earlier run cannot pass for
        // the result of this one.
        view().Picture().ClearImage({1, 2, 3});
        // Set last, so that only the handler runs under the foreign state. The state is read right
        // after the handler and the default restored before any Qt code copies the results.
        SetCallerState(state);
        (panel().*handler)();
        const ControlState stateAfter = CurrentControlState();
        std::fesetenv(FE_DFL_ENV);
        return {Snapshot(), errors, panel().EditY2->text(), stateAfter};
    }

    Outcome RunInTheArithmeticsOwnState(void (ControlPanel::*handler)())
    {
        return Run(handler, kCallerStates[0]);
    }

    void ExpectSameUnderForeignStates(void (ControlPanel::*handler)())
    {
        const Outcome expected = RunInTheArithmeticsOwnState(handler);
        // Includes the state that gave the expected outcome, which also shows that a second run
        // repeats the first.
        for (const CallerState &state : kCallerStates) {
            SCOPED_TRACE(state.name);
            const Outcome outcome = Run(handler, state);
            EXPECT_TRUE(SamePicture(outcome.pixels, expected.pixels));
            EXPECT_EQ(outcome.errors, expected.errors);
            EXPECT_EQ(outcome.y2, expected.y2);
            EXPECT_EQ(outcome.stateAfter, CallersControlState(state));
        }
    }
};

TEST_F(ControlPanelFloatStateTest, RedrawsTheSameSceneWhateverStateTheCallerLeft)
{
    // At a quarter turn the view set-up fails or not by the last bit of a
    // cosine, which the precision decides.
    const struct {
        const char *name, *x1, *x2;
        int alpha, beta, m00;
        QString error;
    } scenes[] = {
        {"the stored values", "-300", "300", 20, 30, 100, {}},
        {"a window of a tenth", "-0.1", "0.2", 20, 30, 100, {}},
        {"a quarter turn drawn", "-300", "300", 90, 15, 100, {}},
        {"a quarter turn failing", "-300", "300", 90, 24, 100, kInvalidOperationText},
        {"a zero first weight", "-300", "300", 20, 30, 0, kInvalidOperationText},
        {"X1 = X2", "300", "300", 20, 30, 100, kDivisionByZeroText},
    };
    for (const auto &scene : scenes) {
        SCOPED_TRACE(scene.name);
        // Errors raised while the entries are only partly changed do not count: Run empties the
        // list before the handler starts.
        panel().EditX1->setText(scene.x1);
        panel().EditX2->setText(scene.x2);
        // 90 lies outside the box's range of 1 to 89 but reaches the redraw unchanged when set by
        // the program.
        panel().HorizontalAngleEdit->SetValue(scene.alpha);
        panel().VerticalAngleEdit->SetValue(scene.beta);
        SetWeight(0, 0, scene.m00);
        ExpectSameUnderForeignStates(&ControlPanel::Redraw);
        // The comparison above only shows that all states agree; this run pins down which error,
        // if any, they agree on.
        const Outcome outcome = RunInTheArithmeticsOwnState(&ControlPanel::Redraw);
        EXPECT_EQ(outcome.errors, scene.error.isEmpty() ? std::vector<QString>{}
                                                        : std::vector<QString>{scene.error});
    }
}

TEST_F(ControlPanelFloatStateTest, TopEdgeIsTheSameWhateverStateTheCallerLeft)
{
    // Tenths have no exact binary form, so the second case depends on rounding. In the third,
    // rounding to nearest reads both ends as the largest double; their difference is 0 and so is
    // the top edge.
    const struct {
        const char *x1, *x2, *y1;
    } cases[] = {
        {"-300", "300", "-300"},
        {"0.1", "0.7", "0.3"},
        // Just below the midpoint above the largest double: rounding upward reads infinity.
        {"1.7976931348623158e308", "1.7976931348623158e308", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ' ' << c.x2 << ' ' << c.y1);
        panel().EditX1->setText(c.x1);
        panel().EditX2->setText(c.x2);
        panel().EditY1->setText(c.y1);
        ExpectSameUnderForeignStates(&ControlPanel::ShowTopEdge);
    }
}

TEST_F(ControlPanelTest, ClosingThePanelOnlyHidesIt)
{
    panel().close();
    // The panel object outlives its closing, so its attributes can still be read. Without
    // WA_QuitOnClose it does not count when Qt decides whether the last window has closed; the
    // view does.
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(view().isVisible());
    EXPECT_FALSE(panel().testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(view().testAttribute(Qt::WA_QuitOnClose));
}

using ControlPanelDeathTest = ControlPanelTest;

TEST_F(ControlPanelDeathTest, ExitEndsTheProgramWithCodeZero)
{
    // The threadsafe style starts this test program anew for the child, which
    // an emulated test cannot do (support/BuiltProgram.h): there the child is
    // forked from it as it is.
    GTEST_FLAG_SET(death_test_style, *QUILLMERE_EMULATOR ? "fast" : "threadsafe");
    // Runs in a child process, so the exit does not end the test program itself.
    EXPECT_EXIT(panel().ExitProgram(), ::testing::ExitedWithCode(0), "");
}

} // namespace
