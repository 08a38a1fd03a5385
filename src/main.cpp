#include "ControlPanel.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quillmere");
    Control_Panel = new TControl_Panel;
    Control_Panel->show();
    return QApplication::exec();
}
