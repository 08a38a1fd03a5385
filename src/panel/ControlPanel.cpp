#include "panel/ControlPanel.h"

#include "core/DecimalText.h"
#include "core/Extended.h"
#include "core/FloatEnvironment.h"
#include "core/Surface.h"
#include "panel/PanelFonts.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/OuterGeometry.h"
#include "view/PictureDescription.h"
#include "view/Scene.h"

#include <cstdio>
#include <cstdlib>

TControl_Panel *Control_Panel = nullptr;
TDraw3D *Draw3D = nullptr;
double Alfa = 0, Beta = 0;

namespace
{

// The weight is the double nearest to the spin value / 100; the extended
// constant gives exactly that where a double 0.01 would not.
constexpr Extended kHundredth = 0.01L;

constexpr int32_t kImageWidth = 500, kImageHeight = 505;

SpinEdit *TControl_Panel::*const kWeightSpinEdits[4][4] = {
    {&TControl_Panel::SpinEditM00, &TControl_Panel::SpinEditM01, &TControl_Panel::SpinEditM02,
     &TControl_Panel::SpinEditM03},
    {&TControl_Panel::SpinEditM10, &TControl_Panel::SpinEditM11, &TControl_Panel::SpinEditM12,
     &TControl_Panel::SpinEditM13},
    {&TControl_Panel::SpinEditM20, &TControl_Panel::SpinEditM21, &TControl_Panel::SpinEditM22,
     &TControl_Panel::SpinEditM23},
    {&TControl_Panel::SpinEditM30, &TControl_Panel::SpinEditM31, &TControl_Panel::SpinEditM32,
     &TControl_Panel::SpinEditM33},
};

StaticText *MakeStaticText(QWidget *parent, const QString &caption, QPoint position,
                           const QFont &font)
{
    auto *text = new StaticText(caption, font, parent);
    text->move(position);
    return text;
}

// The name is what a screen reader says for the box.
SpinEdit *MakeSpinEdit(QWidget *parent, const QString &name, QRect geometry, int32_t min,
                       int32_t max, int32_t increment, int32_t value)
{
    auto *spin = new SpinEdit(parent);
    spin->setAccessibleName(name);
    spin->setGeometry(geometry);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetIncrement(increment);
    spin->SetValue(value);
    return spin;
}

QPushButton *MakeButton(QWidget *parent, QRect geometry, const char *caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

ExitEdit *MakeEdit(QWidget *parent, const QString &name, QRect geometry, const char *text)
{
    auto *edit = new ExitEdit(parent);
    edit->setAccessibleName(name);
    edit->setGeometry(geometry);
    edit->setText(text);
    return edit;
}

double EditValue(const QLineEdit *edit)
{
    return DecimalToDouble(edit->text().toStdString());
}

} // namespace

TControl_Panel::TControl_Panel()
{
    setWindowTitle("Quillmere - Control Panel");
    setFont(FormFont());
    KeepOuterGeometry(*this, {38, 90, 312, 285});
    // Only the view window's closing ends the program; closing the panel hides it.
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateControls();
    SetFocusOrder();
    SetDraw3D();
    ConnectHandlers();
}

TControl_Panel::~TControl_Panel()
{
    Draw3D = nullptr;
    if (Control_Panel == this)
        Control_Panel = nullptr;
}

void TControl_Panel::CreateControls()
{
    StaticText10 = MakeStaticText(this, "Viewing Angles", {7, 7}, LabelFont());
    StaticText4 = MakeStaticText(this, "Horizont. Angle", {7, 33}, LabelFont());
    StaticText5 = MakeStaticText(this, "Vertical Angle", {7, 59}, LabelFont());
    SpinEditAlfa = MakeSpinEdit(this, "Horizontal angle", {104, 32, 49, 22}, 1, 89, 5, 20);
    SpinEditBeta = MakeSpinEdit(this, "Vertical angle", {104, 56, 49, 22}, 1, 89, 5, 30);
    StaticText14 = MakeStaticText(this, "Scale", {167, 7}, LabelFont());
    StaticText15 = MakeStaticText(this, "x =", {167, 33}, LabelFont());
    StaticText16 = MakeStaticText(this, "y =", {167, 59}, LabelFont());
    EditX1 = MakeEdit(this, "Left edge", {193, 33, 40, 21}, "-300");
    EditX2 = MakeEdit(this, "Right edge", {239, 33, 39, 21}, "300");
    EditY1 = MakeEdit(this, "Bottom edge", {193, 59, 40, 21}, "-300");
    EditY2 = new QLineEdit("306", this);
    EditY2->setAccessibleName("Top edge");
    EditY2->setGeometry(239, 59, 39, 21);
    EditY2->setEnabled(false);
    // The buttons are named by their captions.
    Start_Button = MakeButton(this, {197, 85, 39, 20}, "Start");
    Exit_Button = MakeButton(this, {242, 85, 40, 20}, "Exit");
    StaticText1 = MakeStaticText(this, "m", {24, 112}, GridMarkFont());
    const QString columns =
        "0" + QString(13, ' ') + "1" + QString(14, ' ') + "2" + QString(15, ' ') + "3";
    StaticText2 = MakeStaticText(this, columns, {56, 115}, font());
    // The stand-in's digits stand half a pixel left in their cells: one more
    // pixel of indent centres the numbers over their columns.
    StaticText2->setIndent(1);
    StaticText3 = MakeStaticText(this, "0", {24, 140}, font());
    StaticText6 = MakeStaticText(this, "1", {24, 164}, font());
    StaticText7 = MakeStaticText(this, "2", {24, 188}, font());
    StaticText8 = MakeStaticText(this, "3", {24, 212}, font());
    CreateWeightGrid();
}

void TControl_Panel::CreateWeightGrid()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            this->*kWeightSpinEdits[i][j] =
                MakeSpinEdit(this, QString("Weight m%1%2, row %1, column %2").arg(i).arg(j),
                             {40 + 48 * j, 136 + 24 * i, 41, 22}, 0, 500, 10, 100);
}

SpinEdit *TControl_Panel::WeightSpinEdit(int i, int j) const
{
    return this->*kWeightSpinEdits[i][j];
}

void TControl_Panel::SetFocusOrder()
{
    const QList<QWidget *> order = {
        Start_Button, EditX1,      EditX2,      EditY1,      Exit_Button, SpinEditAlfa,
        SpinEditBeta, SpinEditM00, SpinEditM01, SpinEditM02, SpinEditM03, SpinEditM10,
        SpinEditM11,  SpinEditM12, SpinEditM13, SpinEditM20, SpinEditM31, SpinEditM22,
        SpinEditM23,  SpinEditM30, SpinEditM21, SpinEditM32, SpinEditM33};
    for (qsizetype k = 0; k + 1 < order.size(); ++k)
        setTabOrder(order[k], order[k + 1]);
    Start_Button->setFocus();
}

void TControl_Panel::ConnectHandlers()
{
    connect(Start_Button, &QPushButton::clicked, this, &TControl_Panel::Construction);
    connect(Exit_Button, &QPushButton::clicked, this, &TControl_Panel::Exit);
    for (ExitEdit *edit : {EditX1, EditX2, EditY1})
        connect(edit, &ExitEdit::exited, this, &TControl_Panel::SetY2);
    connect(SpinEditAlfa, &SpinEdit::changed, this, &TControl_Panel::ChangeView);
    connect(SpinEditBeta, &SpinEdit::changed, this, &TControl_Panel::ChangeView);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            connect(WeightSpinEdit(i, j), &SpinEdit::changed, this, &TControl_Panel::ChangeView);
}

void TControl_Panel::SetDraw3D()
{
    view_ = std::make_unique<TDraw3D>();
    Draw3D = view_.get();
    Draw3D->setWindowTitle("Orthographical Axonometry of Parametric Surface");
    // The set-up sets one property at a time, as designed: the client width,
    // then the height, and later the left edge, then the top. Only the second
    // of each pair leaves its mark.
    Draw3D->resize(kImageWidth, Draw3D->height());
    Draw3D->resize(kImageWidth, kImageHeight);
    Draw3D->PrepareImage(kImageWidth, kImageHeight);
    Draw3D->ClearImage({255, 255, 255});
    Draw3D->move(350, Draw3D->y());
    Draw3D->move(350, 90);
    Draw3D->setVisible(true);
    Draw3D->Image->canvas().Pen.Width = 2;
    NamePicture(*Draw3D);
}

void TControl_Panel::Construction()
{
    Redraw();
}

void TControl_Panel::ChangeView()
{
    Redraw();
}

void TControl_Panel::Redraw()
{
    RunHandler(
        [this] {
            const FloatEnvironmentGuard arithmeticState;
            ReadParameters();
            Draw3D->ClearImage({255, 255, 255});
            DrawScene(Alfa, Beta);
            DescribePicture(*Draw3D, Alfa, Beta, {});
        },
        [](const QString &error) { DescribePicture(*Draw3D, Alfa, Beta, error); });
}

void TControl_Panel::SetY2()
{
    RunHandler([this] {
        const FloatEnvironmentGuard arithmeticState;
        const double x1 = EditValue(EditX1);
        const double x2 = EditValue(EditX2);
        const double y1 = EditValue(EditY1);
        // The image's size, as the drawing uses, so that the text shows the top
        // edge actually drawn whatever the window's size.
        const double y2 = WindowRule(x1, x2, y1, Draw3D->Image->height(), Draw3D->Image->width());
        EditY2->setText(QString::fromStdString(FormatFixed2(y2)));
        // A long value in the narrow box is read from its first character.
        EditY2->setCursorPosition(0);
    });
}

// Ends the program at once, as designed: no further event is handled, and the
// windows are not taken down one by one.
void TControl_Panel::Exit()
{
    Draw3D->hide();
    std::fflush(nullptr);
    std::_Exit(0);
}

void TControl_Panel::ReadParameters()
{
    Draw3D->X1 = EditValue(EditX1);
    Draw3D->X2 = EditValue(EditX2);
    Draw3D->Y1 = EditValue(EditY1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Weights[i][j] = Store(Extended(WeightSpinEdit(i, j)->Value()) * kHundredth);
    Alfa = SpinEditAlfa->Value();
    Beta = SpinEditBeta->Value();
    ResetControlNet();
}

void TControl_Panel::DrawScene(double alpha, double beta)
{
    ::DrawScene(*Draw3D, alpha, beta);
}
