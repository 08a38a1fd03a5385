#include "ControlPanel.h"
#include "DesktopIdentity.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ApplyDesktopIdentity();
    Control_Panel = new TControl_Panel;
    Control_Panel->show();
    return QApplication::exec();
}
