#include "ControlPanel.h"
#include "DesktopIdentity.h"
#include "PlatformChoice.h"
#include "app/CommandLine.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    ChoosePlatform();
    QApplication application(argc, argv);
    ApplyDesktopIdentity();
    Control_Panel = new TControl_Panel;
    Control_Panel->show();
    // The panel is shown last and holds the focus, as with a window manager.
    Control_Panel->activateWindow();
    return QApplication::exec();
}
