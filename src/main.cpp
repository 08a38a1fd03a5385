#include "ControlPanel.h"
#include "PlatformChoice.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ChoosePlatform();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quillmere");
    Control_Panel = new TControl_Panel;
    Control_Panel->show();
    return QApplication::exec();
}
