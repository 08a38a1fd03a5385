/*
 * Builds the input panel and the view window and turns the panel's texts into a picture. A changed
 * spin edit or a click on Start leads to Redraw, which reads the edits into Draw3D, Weights, Alfa
 * and Beta, clears the image and draws from those shared values. Leaving one of the three editable
 * window edges only recomputes the fourth; the picture follows at the next redraw. The
 * constructor's order matters: controls, then the view, then the signal connections.
 */
#include "ControlPanel.h"

#include "DecimalText.h"
#include "Extended.h"
#include "FloatEnvironment.h"
#include "toolkit/ErrorReport.h"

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

// Pointers to members, so one constant table serves both creation and lookup of the box for row i,
// column j.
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

QFont SansSerif(int pixelHeight, bool bold = false)
{
    // Where the panel's face is missing, a sans serif of similar widths keeps
    // the captions close to their stored sizes.
    static const bool substituted = [] {
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

const QFont &LabelFont()
{
    // Built at the first call, when a widget is being made and QApplication therefore exists; a
    // namespace-level QFont would be constructed before main.
    static const QFont font = SansSerif(15);
    return font;
}

// Static texts size themselves to their captions, which depend on the font.
QLabel *MakeLabel(QWidget *parent, const QString &caption, QPoint position,
                  const QFont &font = LabelFont())
{
    auto *label = new QLabel(caption, parent);
    label->setFont(font);
    label->move(position);
    // Must follow setFont: the size is taken from the caption in the font set at that moment.
    label->adjustSize();
    return label;
}

SpinEdit *MakeSpinEdit(QWidget *parent, QRect geometry, int32_t min, int32_t max, int32_t increment,
                       int32_t value)
{
    auto *spin = new SpinEdit(parent);
    spin->setGeometry(geometry);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetIncrement(increment);
    spin->SetValue(value);
    return spin;
}

ExitEdit *MakeEdit(QWidget *parent, QRect geometry, const char *text)
{
    auto *edit = new ExitEdit(parent);
    edit->setGeometry(geometry);
    edit->setText(text);
    return edit;
}

double EditValue(const QLineEdit *edit)
{
    // A number too large for a double raises FloatError, which is not caught here; Redraw and
    // SetY2 therefore get here from inside RunHandler.
    return DecimalToDouble(edit->text().toStdString());
}

} // namespace

TControl_Panel::TControl_Panel()
{
    setWindowTitle("Quillmere - Control Panel");
    setFont(SansSerif(10));
    move(38, 90);
    resize(312, 285);
    // Only the view window's closing ends the program; closing the panel hides it.
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateControls();
    SetFocusOrder();
    SetDraw3D();
    // Connected last, so that no signal sent while the boxes are filled can start a redraw before
    // Draw3D exists.
    ConnectHandlers();
}

void TControl_Panel::CreateControls()
{
    StaticText10 = MakeLabel(this, "Viewing Angles", {7, 7});
    StaticText4 = MakeLabel(this, "Horizont. Angle", {7, 33});
    StaticText5 = MakeLabel(this, "Vertical Angle", {7, 59});
    SpinEditAlfa = MakeSpinEdit(this, {104, 32, 49, 22}, 1, 89, 5, 20);
    SpinEditBeta = MakeSpinEdit(this, {104, 56, 49, 22}, 1, 89, 5, 30);
    StaticText14 = MakeLabel(this, "Scale", {167, 7});
    StaticText15 = MakeLabel(this, "x =", {167, 33});
    StaticText16 = MakeLabel(this, "y =", {167, 59});
    EditX1 = MakeEdit(this, {193, 33, 40, 21}, "-300");
    EditX2 = MakeEdit(this, {239, 33, 39, 21}, "300");
    EditY1 = MakeEdit(this, {193, 59, 40, 21}, "-300");
    // With equal scales on both axes the 500 by 505 image is 600 * 505 / 500 = 606 units high, so
    // the top edge is -300 + 606 = 306. SetY2 rewrites this box; ReadParameters does not read it.
    EditY2 = new QLineEdit("306", this);
    EditY2->setGeometry(239, 59, 39, 21);
    EditY2->setEnabled(false);
    Start_Button = new QPushButton("Start", this);
    Start_Button->setGeometry(197, 85, 39, 20);
    Exit_Button = new QPushButton("Exit", this);
    Exit_Button->setGeometry(242, 85, 40, 20);
    StaticText1 = MakeLabel(this, "m", {24, 112}, SansSerif(13, true));
    const QString columns =
        "0" + QString(13, ' ') + "1" + QString(14, ' ') + "2" + QString(15, ' ') + "3";
    StaticText2 = MakeLabel(this, columns, {56, 115}, font());
    StaticText3 = MakeLabel(this, "0", {24, 140}, font());
    StaticText6 = MakeLabel(this, "1", {24, 164}, font());
    StaticText7 = MakeLabel(this, "2", {24, 188}, font());
    StaticText8 = MakeLabel(this, "3", {24, 212}, font());
    CreateWeightGrid();
}

void TControl_Panel::CreateWeightGrid()
{
    // Box (2, 3) lands at x = 40 + 48 * 3 = 184, y = 136 + 24 * 2 = 184. Values are hundredths: 0
    // to 500 means weights 0 to 5, and the initial 100 means 1.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            this->*kWeightSpinEdits[i][j] =
                MakeSpinEdit(this, {40 + 48 * j, 136 + 24 * i, 41, 22}, 0, 500, 10, 100);
}

SpinEdit *TControl_Panel::WeightSpinEdit(int i, int j) const
{
    // Valid once CreateWeightGrid has run, and for i and j from 0 to 3; the indices are not
    // checked.
    return this->*kWeightSpinEdits[i][j];
}

void TControl_Panel::SetFocusOrder()
{
    const QList<QWidget *> order = {
        Start_Button, EditX1,      EditX2,      EditY1,      Exit_Button, SpinEditAlfa,
        SpinEditBeta, SpinEditM00, SpinEditM01, SpinEditM02, SpinEditM03, SpinEditM10,
        SpinEditM11,  SpinEditM12, SpinEditM13, SpinEditM20, SpinEditM31, SpinEditM22,
        SpinEditM23,  SpinEditM30, SpinEditM21, SpinEditM32, SpinEditM33};
    // setTabOrder links two widgets at a time, so the pairs are set from front to back; 23 widgets
    // give 22 links. EditY2 is disabled and left out.
    for (qsizetype k = 0; k + 1 < order.size(); ++k)
        setTabOrder(order[k], order[k + 1]);
    Start_Button->setFocus();
}

void TControl_Panel::ConnectHandlers()
{
    connect(Start_Button, &QPushButton::clicked, this, [this] { Construction(); });
    connect(Exit_Button, &QPushButton::clicked, this, [this] { Exit(); });
    for (ExitEdit *edit : {EditX1, EditX2, EditY1})
        connect(edit, &ExitEdit::exited, this, [this] { SetY2(); });
    connect(SpinEditAlfa, &SpinEdit::changed, this, [this] { ChangeView(); });
    connect(SpinEditBeta, &SpinEdit::changed, this, [this] { ChangeView(); });
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            connect(WeightSpinEdit(i, j), &SpinEdit::changed, this, [this] { ChangeView(); });
}

void TControl_Panel::SetDraw3D()
{
    Draw3D = new TDraw3D;
    Draw3D->setWindowTitle("Orthographical Axonometry of Parametric Surface");
    Draw3D->resize(kImageWidth, Draw3D->height());
    Draw3D->resize(kImageWidth, kImageHeight);
    // Comes before ClearImage, which takes its rows and columns from the image's size.
    Draw3D->PrepareImage(kImageWidth, kImageHeight);
    Draw3D->ClearImage(255, 255, 255);
    Draw3D->move(350, Draw3D->y());
    Draw3D->move(350, 90);
    Draw3D->setVisible(true);
    Draw3D->Image->canvas().Pen.Width = 2;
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
    // Reading comes before clearing, so a text that overflows leaves the previous picture
    // standing. The guard is local to the lambda and is destroyed before RunHandler regains
    // control, also when an exception passes.
    RunHandler([this] {
        const FloatEnvironmentGuard arithmeticState;
        ReadParameters();
        Draw3D->ClearImage(255, 255, 255);
        DrawScene(Alfa, Beta);
    });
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
    });
}

void TControl_Panel::Exit()
{
    Draw3D->hide();
    // _Exit runs no destructors or atexit handlers and need not flush stdio buffers, so the open
    // output streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void TControl_Panel::ReadParameters()
{
    // Each member is assigned as soon as its text is read: if EditX2 fails, X1 is already new
    // while weights and angles are still old. The next redraw reads them all again.
    Draw3D->X1 = EditValue(EditX1);
    Draw3D->X2 = EditValue(EditX2);
    Draw3D->Y1 = EditValue(EditY1);
    // A box showing 150 gives 1.5: the product is formed in extended precision and narrowed to
    // double once, by Store.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Weights[i][j] = Store(Extended(WeightSpinEdit(i, j)->Value()) * kHundredth);
    Alfa = SpinEditAlfa->Value();
    Beta = SpinEditBeta->Value();
    ResetControlNet();
}
