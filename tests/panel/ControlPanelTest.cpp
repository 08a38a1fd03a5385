#include "support/PanelFixture.h"

#include "core/FloatEnvironment.h"
#include "core/Surface.h"

#include <QSignalSpy>

#include <algorithm>
#include <cfenv>

namespace
{

using ControlPanelTest = PanelFixture;

int CountPixels(const QImage &image, uint8_t red, uint8_t green, uint8_t blue)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            count += row[3 * x] == blue && row[3 * x + 1] == green && row[3 * x + 2] == red;
    }
    return count;
}

TEST_F(ControlPanelTest, StartsWithAWhiteViewAndTheStoredValues)
{
    EXPECT_EQ(view().windowTitle(), "Orthographical Axonometry of Parametric Surface");
    EXPECT_EQ(view().pos(), QPoint(350, 90));
    EXPECT_EQ(view().ClientWidth(), 500);
    EXPECT_EQ(view().ClientHeight(), 505);
    EXPECT_TRUE(view().isVisible());
    EXPECT_EQ(view().Image->size(), QSize(500, 505));
    EXPECT_EQ(view().Image->pos(), QPoint(1, 1));
    EXPECT_EQ(bitmap().size(), QSize(500, 505));
    EXPECT_EQ(bitmap().format(), QImage::Format_BGR888);
    EXPECT_EQ(CountPixels(bitmap(), 255, 255, 255), 500 * 505);
    EXPECT_EQ(view().Image->canvas().Pen.Width, 2);

    EXPECT_EQ(panel().windowTitle(), "Quillmere - Control Panel");
    EXPECT_EQ(panel().pos(), QPoint(38, 90));
    EXPECT_EQ(panel().EditX1->text(), "-300");
    EXPECT_EQ(panel().EditX2->text(), "300");
    EXPECT_EQ(panel().EditY1->text(), "-300");
    EXPECT_EQ(panel().EditY2->text(), "306");
    EXPECT_FALSE(panel().EditY2->isEnabled());
    EXPECT_EQ(panel().SpinEditAlfa->Value(), 20);
    EXPECT_EQ(panel().SpinEditBeta->Value(), 30);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const SpinEdit *spin = panel().WeightSpinEdit(i, j);
            EXPECT_EQ(spin->Value(), 100);
            EXPECT_EQ(spin->geometry(), QRect(40 + 48 * j, 136 + 24 * i, 41, 22));
            EXPECT_EQ(spin->MinValue(), 0);
            EXPECT_EQ(spin->MaxValue(), 500);
            EXPECT_EQ(spin->Increment(), 10);
        }
    // Nothing has been drawn: no redraw has set up the mapping yet.
    EXPECT_EQ(view().ScaleX, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ControlPanelTest, ControlsStandWhereTheLayoutPutsThem)
{
    const struct {
        QWidget *control;
        QRect geometry;
        QString text;
    } controls[] = {
        {panel().SpinEditAlfa, {104, 32, 49, 22}, "20"},
        {panel().SpinEditBeta, {104, 56, 49, 22}, "30"},
        {panel().EditX1, {193, 33, 40, 21}, "-300"},
        {panel().EditX2, {239, 33, 39, 21}, "300"},
        {panel().EditY1, {193, 59, 40, 21}, "-300"},
        {panel().EditY2, {239, 59, 39, 21}, "306"},
        {panel().Start_Button, {197, 85, 39, 20}, "Start"},
        {panel().Exit_Button, {242, 85, 40, 20}, "Exit"},
        {panel().StaticText10, {7, 7, 96, 20}, "Viewing Angles"},
        {panel().StaticText4, {7, 33, 94, 20}, "Horizont. Angle"},
        {panel().StaticText5, {7, 59, 87, 20}, "Vertical Angle"},
        {panel().StaticText14, {167, 7, 39, 20}, "Scale"},
        {panel().StaticText15, {167, 33, 20, 20}, "x ="},
        {panel().StaticText16, {167, 59, 21, 20}, "y ="},
        {panel().StaticText1, {24, 112, 16, 20}, "m"},
        {panel().StaticText3, {24, 140, 10, 17}, "0"},
        {panel().StaticText6, {24, 164, 10, 17}, "1"},
        {panel().StaticText7, {24, 188, 10, 17}, "2"},
        {panel().StaticText8, {24, 212, 10, 17}, "3"},
    };
    for (const auto &c : controls) {
        if (auto *label = qobject_cast<QLabel *>(c.control)) {
            // Static texts keep their place and size themselves to their captions.
            EXPECT_EQ(label->pos(), c.geometry.topLeft()) << c.text.toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(c.text));
        } else {
            EXPECT_EQ(c.control->geometry(), c.geometry) << c.text.toStdString();
        }
        QString text = c.control->property("text").toString();
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(c.control))
            text = spin->text();
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(panel().StaticText2->text(),
              "0" + QString(13, ' ') + "1" + QString(14, ' ') + "2" + QString(15, ' ') + "3");
    EXPECT_EQ(panel().SpinEditAlfa->MinValue(), 1);
    EXPECT_EQ(panel().SpinEditAlfa->MaxValue(), 89);
    EXPECT_EQ(panel().SpinEditBeta->Increment(), 5);
}

// The ink of a static text's caption, in the text's own coordinates.
QRect CaptionInk(const StaticText &text)
{
    const QFontMetrics metrics(text.font());
    const QRect area = text.contentsRect().marginsRemoved(QMargins(1, 1, 1, 1) * text.margin());
    return metrics.tightBoundingRect(text.text())
        .translated(area.left(), area.top() + metrics.ascent());
}

TEST_F(ControlPanelTest, StaticTextsTakeTheRoomTheLayoutGivesThem)
{
    const struct {
        StaticText *text;
        QRect stored;
    } texts[] = {
        {panel().StaticText10, {7, 7, 96, 20}},    {panel().StaticText4, {7, 33, 94, 20}},
        {panel().StaticText5, {7, 59, 87, 20}},    {panel().StaticText14, {167, 7, 39, 20}},
        {panel().StaticText15, {167, 33, 20, 20}}, {panel().StaticText16, {167, 59, 21, 20}},
        {panel().StaticText1, {24, 112, 16, 20}},  {panel().StaticText2, {56, 115, 154, 17}},
        {panel().StaticText3, {24, 140, 10, 17}},  {panel().StaticText6, {24, 164, 10, 17}},
        {panel().StaticText7, {24, 188, 10, 17}},  {panel().StaticText8, {24, 212, 10, 17}},
    };
    for (const auto &t : texts) {
        const std::string caption = t.text->text().toStdString();
        EXPECT_EQ(QFontInfo(t.text->font()).family(), "Liberation Sans") << caption;
        EXPECT_EQ(t.text->pos(), t.stored.topLeft()) << caption;
        EXPECT_NEAR(t.text->width(), t.stored.width(), 2) << caption;
        EXPECT_NEAR(t.text->height(), t.stored.height(), 2) << caption;
        EXPECT_TRUE(t.text->rect().contains(CaptionInk(*t.text)))
            << caption << ": ink " << CaptionInk(*t.text).x() << ".." << CaptionInk(*t.text).right()
            << " in a text " << t.text->width() << " wide";
    }
}

std::string Describe(const QWidget *control)
{
    const QRect r = control->geometry();
    return QString("%1 at %2, %3, %4 x %5")
        .arg(control->metaObject()->className())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

TEST_F(ControlPanelTest, NoTwoControlsOverlap)
{
    const QList<QWidget *> controls = panel().findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(controls.size(),
              36); // twelve static texts, eighteen spin edits, four edits, two buttons
    for (qsizetype a = 0; a < controls.size(); ++a)
        for (qsizetype b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                << Describe(controls[a]) << " meets " << Describe(controls[b]);
}

TEST_F(ControlPanelTest, GridNumbersStandOverTheirColumnsAndBesideTheirRows)
{
    const StaticText &columns = *panel().StaticText2;
    const QFontMetrics metrics(columns.font());
    const int textLeft = columns.x() + columns.margin() + std::max(columns.indent(), 0);
    for (int j = 0; j < 4; ++j) {
        const QString digit = QString::number(j);
        const qsizetype index = columns.text().indexOf(digit);
        const double inkCentre = textLeft + metrics.horizontalAdvance(columns.text().left(index)) +
                                 metrics.tightBoundingRect(digit).center().x();
        const double columnCentre = panel().WeightSpinEdit(0, j)->geometry().x() + 20.5;
        EXPECT_NEAR(inkCentre, columnCentre, 3) << "column " << j;
    }
    const StaticText *rows[] = {panel().StaticText3, panel().StaticText6, panel().StaticText7,
                                panel().StaticText8};
    for (int i = 0; i < 4; ++i) {
        const double inkCentre = rows[i]->y() + CaptionInk(*rows[i]).center().y();
        const double rowCentre = panel().WeightSpinEdit(i, 0)->geometry().center().y();
        EXPECT_NEAR(inkCentre, rowCentre, 3) << "row " << i;
    }
}

TEST_F(ControlPanelTest, TabVisitsTheControlsInTheStoredOrder)
{
    const std::vector<QWidget *> order = {
        panel().Start_Button, panel().EditX1,       panel().EditX2,       panel().EditY1,
        panel().Exit_Button,  panel().SpinEditAlfa, panel().SpinEditBeta, panel().SpinEditM00,
        panel().SpinEditM01,  panel().SpinEditM02,  panel().SpinEditM03,  panel().SpinEditM10,
        panel().SpinEditM11,  panel().SpinEditM12,  panel().SpinEditM13,  panel().SpinEditM20,
        panel().SpinEditM31,  panel().SpinEditM22,  panel().SpinEditM23,  panel().SpinEditM30,
        panel().SpinEditM21,  panel().SpinEditM32,  panel().SpinEditM33,  panel().Start_Button};
    panel().Start_Button->setFocus();
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        ASSERT_TRUE(order[k]->isAncestorOf(QApplication::focusWidget()) ||
                    order[k] == QApplication::focusWidget())
            << "step " << k;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(ControlPanelTest, WeightsAreTheSpinValuesOverAHundred)
{
    for (int value = 0; value <= 500; ++value) {
        SetWeight(2, 1, value);
        ASSERT_EQ(Weights[2][1], double(value) / 100.0) << value;
    }
    // A plain double 0.01 would miss these: the test above would catch it.
    for (int value : {35, 41, 47})
        EXPECT_NE(double(value) * 0.01, double(value) / 100.0) << value;
}

TEST_F(ControlPanelTest, EachWeightSpinEditFeedsItsOwnWeight)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            SetWeight(i, j, 10 * (4 * i + j) + 1);
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    const bool set = 4 * k + l <= 4 * i + j;
                    EXPECT_EQ(Weights[k][l], set ? (10 * (4 * k + l) + 1) / 100.0 : 1.0)
                        << k << l << " after setting " << i << j;
                }
        }
}

TEST_F(ControlPanelTest, ReadParametersTakesTheWindowAnglesAndNet)
{
    panel().EditX1->setText(" .5");
    panel().EditX2->setText("1.5E2");
    panel().EditY1->setText("12abc");
    panel().SpinEditAlfa->SetValue(0); // outside the range: reaches the program unchanged
    ControlNet[1][1] = {};
    panel().ReadParameters();
    EXPECT_EQ(view().X1, 0.5);
    EXPECT_EQ(view().X2, 150);
    EXPECT_EQ(view().Y1, 12);
    EXPECT_EQ(Alfa, 0);
    EXPECT_EQ(Beta, 30);
    EXPECT_EQ(ControlNet[1][1], (TPoint3D{-50, -30, 150}));
}

TEST_F(ControlPanelTest, SetY2ShowsTheDerivedTopEdge)
{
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
        panel().SetY2();
        EXPECT_EQ(panel().EditY2->text(), c.y2) << c.x1 << ' ' << c.x2 << ' ' << c.y1;
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CountPixels(bitmap(), 255, 255, 255), 500 * 505); // nothing redrawn
}

TEST_F(ControlPanelTest, EditY2ShowsALongValueFromItsFirstCharacter)
{
    panel().EditX2->setText("123456");
    panel().SetY2();
    ASSERT_EQ(panel().EditY2->text(), "124693.56");
    // A box wide enough for the whole value shows it from its start; the
    // narrow box must show the same on the columns it has.
    QLineEdit wide("124693.56", &panel());
    wide.setGeometry(QRect(panel().EditY2->pos(), QSize(200, panel().EditY2->height())));
    wide.setEnabled(false);
    wide.show();
    const QRect start(0, 0, 30, panel().EditY2->height());
    const auto pixels = [&start](QWidget *box) {
        return box->grab(start).toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(pixels(panel().EditY2) == pixels(&wide));
}

TEST_F(ControlPanelTest, SetY2OverflowKeepsThePreviousText)
{
    for (const char *x2 : {"1e400", "1.79e308"}) {
        panel().EditX2->setText(x2);
        panel().SetY2();
    }
    EXPECT_EQ(panel().EditY2->text(), "306");
    EXPECT_EQ(errors,
              (std::vector<QString>{"Floating point overflow.", "Floating point overflow."}));
}

TEST_F(ControlPanelTest, SetY2IgnoresTheViewWindowsSize)
{
    panel().EditX1->setText("-150");
    view().resize(300, 200);
    panel().SetY2();
    EXPECT_EQ(panel().EditY2->text(), "154.50");
    view().resize(0, 0);
    panel().SetY2();
    EXPECT_EQ(panel().EditY2->text(), "154.50");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(view().Image->size(), QSize(500, 505));
}

TEST_F(ControlPanelTest, LeavingAnEditForStartRunsSetY2BeforeTheRedraw)
{
    panel().EditX1->setFocus();
    QTest::keyClick(panel().EditX1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel().EditX1, "-150");
    std::vector<QString> seen;
    QObject::connect(panel().Start_Button, &QPushButton::pressed,
                     [&] { seen.push_back("pressed, EditY2 " + panel().EditY2->text()); });
    QObject::connect(panel().Start_Button, &QPushButton::clicked,
                     [&] { seen.push_back("clicked, EditY2 " + panel().EditY2->text()); });
    QTest::mouseClick(panel().Start_Button, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<QString>{"pressed, EditY2 154.50", "clicked, EditY2 154.50"}));
    EXPECT_EQ(view().X1, -150);
    EXPECT_EQ(view().Y2, 154.5);
}

TEST_F(ControlPanelTest, OverflowInReadParametersKeepsValuesAndPicture)
{
    panel().Construction();
    const QImage before = Snapshot();
    panel().EditX1->setText("-200");
    panel().EditX2->setText("1e400");
    panel().EditY1->setText("-100");
    SetWeight(0, 0, 50);
    EXPECT_EQ(errors, std::vector<QString>{"Floating point overflow."});
    EXPECT_EQ(view().X1, -200); // read before the fault
    EXPECT_EQ(view().X2, 300);  // keeps its previous value
    EXPECT_EQ(view().Y1, -300); // not read
    EXPECT_EQ(Weights[0][0], 1.0);
    EXPECT_TRUE(SamePixels(bitmap(), before));
}

// A library may leave the x87 unit at double precision or another rounding;
// the handlers still compute with the arithmetic's own state and hand the
// caller's back.
class ControlPanelFloatStateTest : public ControlPanelTest
{
protected:
    struct ForeignState {
        const char *name;
        uint16_t controlWord;
        uint32_t mxcsr;
    };
    static constexpr ForeignState kForeignStates[] = {
        {"53-bit precision", 0x027F, kArithmeticMxcsr},
        {"rounding upward", 0x0B7F, 0x5F80},
    };

    struct Outcome {
        QImage pixels;
        std::vector<QString> errors;
        QString y2;
        uint16_t controlWordAfter;
        uint32_t mxcsrAfter;
    };

    // Runs a handler under the given state; reads the state it hands back
    // before anything else runs under it.
    Outcome Run(void (TControl_Panel::*handler)(), uint16_t controlWord, uint32_t mxcsr)
    {
        errors.clear();
        Draw3D->ClearImage({1, 2, 3});
        SetX87ControlWord(controlWord);
        SetMxcsr(mxcsr);
        (panel().*handler)();
        const uint16_t controlWordAfter = X87ControlWord();
        const uint32_t mxcsrAfter = Mxcsr();
        std::fesetenv(FE_DFL_ENV);
        return {Snapshot(), errors, panel().EditY2->text(), controlWordAfter, mxcsrAfter};
    }

    void ExpectSameUnderForeignStates(void (TControl_Panel::*handler)())
    {
        const Outcome expected = Run(handler, kArithmeticX87ControlWord, kArithmeticMxcsr);
        for (const ForeignState &state : kForeignStates) {
            SCOPED_TRACE(state.name);
            const Outcome outcome = Run(handler, state.controlWord, state.mxcsr);
            EXPECT_TRUE(SamePixels(outcome.pixels, expected.pixels));
            EXPECT_EQ(outcome.errors, expected.errors);
            EXPECT_EQ(outcome.y2, expected.y2);
            EXPECT_EQ(outcome.controlWordAfter, state.controlWord);
            EXPECT_EQ(outcome.mxcsrAfter, state.mxcsr);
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
        const char *error;
    } scenes[] = {
        {"the stored values", "-300", "300", 20, 30, 100, nullptr},
        {"a window of a tenth", "-0.1", "0.2", 20, 30, 100, nullptr},
        {"a quarter turn drawn", "-300", "300", 90, 15, 100, nullptr},
        {"a quarter turn failing", "-300", "300", 90, 24, 100, "Invalid floating point operation."},
        {"a zero first weight", "-300", "300", 20, 30, 0, "Invalid floating point operation."},
        {"X1 = X2", "300", "300", 20, 30, 100, "Floating point division by zero."},
    };
    for (const auto &scene : scenes) {
        SCOPED_TRACE(scene.name);
        panel().EditX1->setText(scene.x1);
        panel().EditX2->setText(scene.x2);
        panel().SpinEditAlfa->SetValue(scene.alpha);
        panel().SpinEditBeta->SetValue(scene.beta);
        SetWeight(0, 0, scene.m00);
        ExpectSameUnderForeignStates(&TControl_Panel::Construction);
        const Outcome outcome =
            Run(&TControl_Panel::ChangeView, kArithmeticX87ControlWord, kArithmeticMxcsr);
        EXPECT_EQ(outcome.errors,
                  scene.error ? std::vector<QString>{scene.error} : std::vector<QString>{});
    }
}

TEST_F(ControlPanelFloatStateTest, SetY2GivesTheSameTextWhateverStateTheCallerLeft)
{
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
        ExpectSameUnderForeignStates(&TControl_Panel::SetY2);
    }
}

TEST_F(ControlPanelTest, ClosingThePanelOnlyHidesIt)
{
    panel().close();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(view().isVisible());
    EXPECT_FALSE(panel().testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(view().testAttribute(Qt::WA_QuitOnClose));
}

using ControlPanelDeathTest = ControlPanelTest;

TEST_F(ControlPanelDeathTest, ExitEndsTheProgramWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(panel().Exit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
