#pragma once
// The control panel: the program's only input. Every change of a spin edit
// and every press of "Start" rereads all parameters and redraws the scene.

#include "toolkit/ExitEdit.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/StaticText.h"
#include "view/Graph3d_2005.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

class TControl_Panel : public QWidget
{
    Q_OBJECT
public:
    // Creates the view window as well (SetDraw3D); Draw3D points at it for
    // the panel's lifetime.
    TControl_Panel();
    ~TControl_Panel() override;

    StaticText *StaticText10 = nullptr, *StaticText4 = nullptr, *StaticText5 = nullptr;
    SpinEdit *SpinEditAlfa = nullptr, *SpinEditBeta = nullptr;
    StaticText *StaticText14 = nullptr, *StaticText15 = nullptr, *StaticText16 = nullptr;
    ExitEdit *EditX1 = nullptr, *EditX2 = nullptr, *EditY1 = nullptr;
    QLineEdit *EditY2 = nullptr;
    QPushButton *Start_Button = nullptr, *Exit_Button = nullptr;
    StaticText *StaticText1 = nullptr, *StaticText2 = nullptr;
    StaticText *StaticText3 = nullptr, *StaticText6 = nullptr, *StaticText7 = nullptr,
               *StaticText8 = nullptr;
    SpinEdit *SpinEditM00 = nullptr, *SpinEditM01 = nullptr, *SpinEditM02 = nullptr,
             *SpinEditM03 = nullptr;
    SpinEdit *SpinEditM10 = nullptr, *SpinEditM11 = nullptr, *SpinEditM12 = nullptr,
             *SpinEditM13 = nullptr;
    SpinEdit *SpinEditM20 = nullptr, *SpinEditM21 = nullptr, *SpinEditM22 = nullptr,
             *SpinEditM23 = nullptr;
    SpinEdit *SpinEditM30 = nullptr, *SpinEditM31 = nullptr, *SpinEditM32 = nullptr,
             *SpinEditM33 = nullptr;

    // The spin edit of weight m_ij, SpinEditM<i><j>.
    SpinEdit *WeightSpinEdit(int i, int j) const;

    // Sets up the view window; runs once, while the panel is made.
    void SetDraw3D();

    // The handlers of the controls.
    void Construction(); // "Start"
    void ChangeView();   // any spin edit's change
    void SetY2();        // leaving an editable window edit
    void Exit();         // "Exit"

    void ReadParameters();
    void DrawScene(double alpha, double beta);

private:
    void CreateControls();
    void CreateWeightGrid();
    void SetFocusOrder();
    void ConnectHandlers();
    void Redraw();

    std::unique_ptr<TDraw3D> view_;
};

extern TControl_Panel *Control_Panel;
extern TDraw3D *Draw3D;
extern double Alfa, Beta; // viewing angles in degrees
