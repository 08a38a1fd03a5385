#pragma once
// The control panel: the program's only input. Every change of a spin edit
// and every press of "Start" rereads all parameters and redraws the scene.

#include "Graph3d_2005.h"
#include "Surface.h"
#include "toolkit/ExitEdit.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/StaticText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class TControl_Panel : public QWidget
{
public:
    TControl_Panel();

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

    // Event handlers.
    void SetDraw3D();
    void Construction();
    void ChangeView();
    void SetY2();
    void Exit();

    void ReadParameters();
    void DrawScene(double alpha, double beta);

private:
    void CreateControls();
    void CreateWeightGrid();
    void SetFocusOrder();
    void ConnectHandlers();
    void Redraw();
};

extern TControl_Panel *Control_Panel;
extern TDraw3D *Draw3D;
extern double Alfa, Beta; // viewing angles in degrees
