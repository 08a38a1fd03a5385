#include "panel/ControlPanel.h"

#include "core/DecimalText.h"
#include "core/FloatEnvironment.h"
#include "core/WindowMapping.h"
#include "panel/PanelFonts.h"
#include "toolkit/OuterGeometry.h"

#include <QSignalBlocker>

#include <cstdio>
#include <cstdlib>

namespace
{

// What the controls hold when the panel opens.
const ParameterEntries kStoredEntries;

// An edit that holds the text already is left as it is, its cursor and
// selection with it; whether it was rewritten.
bool PutText(QLineEdit *edit, const std::string &text)
{
    const QString wanted = QString::fromStdString(text);
    if (edit->text() == wanted)
        return false;
    const QSignalBlocker held(edit);
    edit->setText(wanted);
    // A long value in the narrow box is read from its first character.
    edit->setCursorPosition(0);
    return true;
}

// A box whose text reads as the value is left as typed.
void PutValue(SpinEdit *spin, int32_t value)
{
    if (spin->Value() == value)
        return;
    const QSignalBlocker held(spin);
    spin->SetValue(value);
}

// A box as SetValue leaves it, its text the value's own; whether the text
// changed.
bool PutValueText(SpinEdit *spin, int32_t value)
{
    if (spin->Editor()->text() == QString::number(value))
        return false;
    const QSignalBlocker held(spin);
    spin->SetValue(value);
    return true;
}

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

FocusLeaveEdit *MakeEdit(QWidget *parent, const QString &name, QRect geometry,
                         const std::string &text)
{
    auto *edit = new FocusLeaveEdit(parent);
    edit->setAccessibleName(name);
    edit->setGeometry(geometry);
    edit->setText(QString::fromStdString(text));
    return edit;
}

std::string Text(const QLineEdit *edit)
{
    return edit->text().toStdString();
}

double EditValue(const QLineEdit *edit)
{
    return DecimalToDouble(Text(edit));
}

} // namespace

ControlPanel::ControlPanel(ErrorDisplay showError) : showError_(std::move(showError))
{
    setWindowTitle("Quillmere - Control Panel");
    setFont(FormFont());
    KeepOuterGeometry(*this, {38, 90, 312, 285});
    // Only the view window's closing ends the program; closing the panel hides it.
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateControls();
    SetFocusOrder();
    CreateViewWindow();
    ConnectHandlers();
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::CreateControls()
{
    ViewingAnglesCaption = MakeStaticText(this, "Viewing Angles", {7, 7}, LabelFont());
    HorizontalAngleCaption = MakeStaticText(this, "Horizont. Angle", {7, 33}, LabelFont());
    VerticalAngleCaption = MakeStaticText(this, "Vertical Angle", {7, 59}, LabelFont());
    HorizontalAngleEdit =
        MakeSpinEdit(this, "Horizontal angle", {104, 32, 49, 22}, 1, 89, 5, kStoredEntries.Alpha);
    VerticalAngleEdit =
        MakeSpinEdit(this, "Vertical angle", {104, 56, 49, 22}, 1, 89, 5, kStoredEntries.Beta);
    ScaleCaption = MakeStaticText(this, "Scale", {167, 7}, LabelFont());
    XCaption = MakeStaticText(this, "x =", {167, 33}, LabelFont());
    YCaption = MakeStaticText(this, "y =", {167, 59}, LabelFont());
    EditX1 = MakeEdit(this, "Left edge", {193, 33, 40, 21}, kStoredEntries.X1);
    EditX2 = MakeEdit(this, "Right edge", {239, 33, 39, 21}, kStoredEntries.X2);
    EditY1 = MakeEdit(this, "Bottom edge", {193, 59, 40, 21}, kStoredEntries.Y1);
    EditY2 = new QLineEdit("306", this);
    EditY2->setAccessibleName("Top edge");
    EditY2->setGeometry(239, 59, 39, 21);
    EditY2->setEnabled(false);
    // The buttons are named by their captions.
    StartButton = MakeButton(this, {197, 85, 39, 20}, "Start");
    ExitButton = MakeButton(this, {242, 85, 40, 20}, "Exit");
    WeightsMark = MakeStaticText(this, "m", {24, 112}, GridMarkFont());
    const QString columns =
        "0" + QString(13, ' ') + "1" + QString(14, ' ') + "2" + QString(15, ' ') + "3";
    ColumnNumbers = MakeStaticText(this, columns, {56, 115}, font());
    // The stand-in's digits stand half a pixel left in their cells: one more
    // pixel of indent centres the numbers over their columns.
    ColumnNumbers->setIndent(1);
    RowNumbers[0] = MakeStaticText(this, "0", {24, 140}, font());
    RowNumbers[1] = MakeStaticText(this, "1", {24, 164}, font());
    RowNumbers[2] = MakeStaticText(this, "2", {24, 188}, font());
    RowNumbers[3] = MakeStaticText(this, "3", {24, 212}, font());
    CreateWeightGrid();
}

QString WeightName(int i, int j)
{
    return QString("Weight m%1%2, row %1, column %2").arg(i).arg(j);
}

void ControlPanel::CreateWeightGrid()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            weightSpinEdits_[i][j] =
                MakeSpinEdit(this, WeightName(i, j), {40 + 48 * j, 136 + 24 * i, 41, 22}, 0, 500,
                             10, kStoredEntries.Weights[i][j]);
}

void ControlPanel::SetFocusOrder()
{
    // The weights follow row by row, except that m31 comes after m20 and m21
    // after m30: the order the panel was laid out with, kept on purpose so
    // that a user's Tab presses land where they always have.
    const QList<QWidget *> order = {StartButton,
                                    EditX1,
                                    EditX2,
                                    EditY1,
                                    ExitButton,
                                    HorizontalAngleEdit,
                                    VerticalAngleEdit,
                                    WeightSpinEdit(0, 0),
                                    WeightSpinEdit(0, 1),
                                    WeightSpinEdit(0, 2),
                                    WeightSpinEdit(0, 3),
                                    WeightSpinEdit(1, 0),
                                    WeightSpinEdit(1, 1),
                                    WeightSpinEdit(1, 2),
                                    WeightSpinEdit(1, 3),
                                    WeightSpinEdit(2, 0),
                                    WeightSpinEdit(3, 1),
                                    WeightSpinEdit(2, 2),
                                    WeightSpinEdit(2, 3),
                                    WeightSpinEdit(3, 0),
                                    WeightSpinEdit(2, 1),
                                    WeightSpinEdit(3, 2),
                                    WeightSpinEdit(3, 3)};
    for (qsizetype k = 0; k + 1 < order.size(); ++k)
        setTabOrder(order[k], order[k + 1]);
    StartButton->setFocus();
}

void ControlPanel::ConnectHandlers()
{
    connect(StartButton, &QPushButton::clicked, this, &ControlPanel::Redraw);
    connect(ExitButton, &QPushButton::clicked, this, &ControlPanel::ExitProgram);
    for (FocusLeaveEdit *edit : {EditX1, EditX2, EditY1})
        connect(edit, &FocusLeaveEdit::focusLeft, this, &ControlPanel::ShowTopEdge);
    connect(HorizontalAngleEdit, &SpinEdit::changed, this, &ControlPanel::Redraw);
    connect(VerticalAngleEdit, &SpinEdit::changed, this, &ControlPanel::Redraw);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            connect(WeightSpinEdit(i, j), &SpinEdit::changed, this, &ControlPanel::Redraw);
    ConnectGestures();
}

void ControlPanel::ConnectGestures()
{
    const PictureGestures *gestures = view_->Gestures;
    connect(gestures, &PictureGestures::turnRequested, this, &ControlPanel::TurnByDrag);
    connect(gestures, &PictureGestures::panRequested, this, &ControlPanel::Pan);
    connect(gestures, &PictureGestures::zoomRequested, this, &ControlPanel::ZoomAbout);
    connect(view_.get(), &ViewWindow::angleStepRequested, this, &ControlPanel::StepAngles);
    connect(view_.get(), &ViewWindow::zoomAboutCentreRequested, this,
            &ControlPanel::ZoomAboutCentre);
    connect(view_.get(), &ViewWindow::restoreViewRequested, this, &ControlPanel::RestoreView);
}

void ControlPanel::CreateViewWindow()
{
    view_ = std::make_unique<ViewWindow>();
    view_->setWindowTitle("Orthographical Axonometry of Parametric Surface");
    view_->resize(kImageWidth, kImageHeight);
    view_->move(350, 90);
    view_->setVisible(true);
}

// What the controls hold they show already.
void ControlPanel::Redraw()
{
    TakeScene(Entries());
}

// Both angles change as if typed into one box after the other, with the
// redraw between them left out: a drag's move is one step, as the merged
// moves are. Each box still tells a screen reader its new value.
void ControlPanel::SetScene(const ParameterEntries &scene)
{
    if (ShowInControls(scene))
        ShowTopEdge();
    TakeScene(scene);
}

void ControlPanel::TakeScene(const ParameterEntries &scene)
{
    scene_ = scene;
    emit sceneChanged(scene_);
    RedrawScene();
}

bool ControlPanel::ShowInControls(const ParameterEntries &scene)
{
    bool windowRewritten = false;
    for (auto [edit, text] :
         {std::pair{EditX1, &scene.X1}, std::pair{EditX2, &scene.X2}, std::pair{EditY1, &scene.Y1}})
        windowRewritten |= PutText(edit, *text);
    PutValue(HorizontalAngleEdit, scene.Alpha);
    PutValue(VerticalAngleEdit, scene.Beta);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            PutValue(WeightSpinEdit(i, j), scene.Weights[i][j]);
    return windowRewritten;
}

void ControlPanel::RedrawScene()
{
    {
        // Around the repaint too, whose Qt code leaves the flags of its own
        // operations: the caller's state comes back whole.
        const FloatEnvironmentGuard arithmeticState;
        lastRedraw_ = ::Redraw(view_->Picture(), scene_);
        view_->ShowRedraw(lastRedraw_);
    }
    // The box comes after the picture has been shown and described, so that
    // a screen reader can say why the redraw stopped while it is open.
    if (!lastRedraw_.Complete())
        showError_(lastRedraw_.ErrorText());
}

void ControlPanel::ShowTopEdge()
{
    try {
        const FloatEnvironmentGuard arithmeticState;
        const double x1 = EditValue(EditX1);
        const double x2 = EditValue(EditX2);
        const double y1 = EditValue(EditY1);
        // The image's size, as the drawing uses, so that the text shows the top
        // edge actually drawn whatever the window's size.
        const Picture &picture = view_->Picture();
        const double y2 = TopEdgeKeepingAspect(x1, x2, y1, picture.Height(), picture.Width());
        EditY2->setText(QString::fromStdString(FormatTwoDecimals(y2)));
        // A long value in the narrow box is read from its first character.
        EditY2->setCursorPosition(0);
    } catch (const FloatError &error) {
        showError_(QString::fromStdString(FloatFaultText(error.fault())));
    }
}

ImageSize ControlPanel::PictureSize() const
{
    return {view_->Picture().Width(), view_->Picture().Height()};
}

// The boxes as SetValue writes them: "089" becomes "89" where the value is
// 89 already. The redraw between the two boxes is left out: a drag's move is
// one step, as the merged moves are; each box still tells a screen reader its
// new value.
void ControlPanel::TurnTo(const ParameterEntries &scene)
{
    if (WriteAngles(scene))
        TakeScene(scene);
}

bool ControlPanel::WriteAngles(const ParameterEntries &scene)
{
    bool rewritten = false;
    for (auto [spin, value] :
         {std::pair{HorizontalAngleEdit, scene.Alpha}, std::pair{VerticalAngleEdit, scene.Beta}})
        rewritten |= PutValueText(spin, value);
    return rewritten;
}

// The edges' texts are written anew, as a user could have typed them, also
// where they stay, and the top edge shown as after leaving an edit.
void ControlPanel::WriteWindow(const ParameterEntries &scene)
{
    for (auto [edit, text] :
         {std::pair{EditX1, &scene.X1}, std::pair{EditX2, &scene.X2}, std::pair{EditY1, &scene.Y1}})
        // Set anew also where it stays: the selection and the undo history
        // go, the cursor at the end.
        edit->setText(QString::fromStdString(*text));
    ShowTopEdge();
}

void ControlPanel::MoveWindowTo(const std::optional<ParameterEntries> &scene)
{
    if (!scene)
        return;
    WriteWindow(*scene);
    // A long edge in the narrow box is read from its first character.
    for (QLineEdit *edit : {EditX1, EditX2, EditY1})
        edit->setCursorPosition(0);
    TakeScene(*scene);
}

void ControlPanel::TurnByDrag(int dx, int dy)
{
    TurnTo(SceneTurnedByDrag(Entries(), dx, dy, dragRest_));
}

void ControlPanel::StepAngles(int alphaDegrees, int betaDegrees)
{
    TurnTo(SceneTurnedBy(Entries(), alphaDegrees, betaDegrees));
}

void ControlPanel::ZoomAbout(int notches, QPoint pixel)
{
    MoveWindowTo(SceneZoomedAbout(Entries(), notches, pixel.x(), pixel.y(), PictureSize()));
}

void ControlPanel::ZoomAboutCentre(int notches)
{
    MoveWindowTo(SceneZoomedAboutCentre(Entries(), notches, PictureSize()));
}

void ControlPanel::Pan(int dx, int dy)
{
    MoveWindowTo(ScenePannedBy(Entries(), dx, dy, PictureSize()));
}

// The window, then the angles, and one redraw for both.
void ControlPanel::RestoreView()
{
    const ParameterEntries stored = SceneAtStoredView(Entries());
    WriteWindow(stored);
    WriteAngles(stored);
    TakeScene(stored);
}

// No further event is handled, and the windows are not taken down one by one.
void ControlPanel::ExitProgram()
{
    view_->hide();
    std::fflush(nullptr);
    std::_Exit(0);
}

ParameterEntries ControlPanel::Entries() const
{
    ParameterEntries entries{.X1 = Text(EditX1),
                             .X2 = Text(EditX2),
                             .Y1 = Text(EditY1),
                             .Alpha = HorizontalAngleEdit->Value(),
                             .Beta = VerticalAngleEdit->Value()};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            entries.Weights[i][j] = WeightSpinEdit(i, j)->Value();
    return entries;
}
