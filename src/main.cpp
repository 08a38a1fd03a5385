#include "app/CommandLine.h"
#include "app/ConsoleStreams.h"
#include "app/DesktopIdentity.h"
#include "app/PageAddress.h"
#include "app/PageScreen.h"
#include "app/PlatformChoice.h"
#include "app/SceneSession.h"
#include "panel/ControlPanel.h"

#include <QApplication>

int main(int argc, char **argv)
{
    OpenConsoleStreams();
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    ChoosePlatform();
    QApplication application(argc, argv);
    UseTheSameStyleEverywhere();
    ApplyDesktopIdentity();
    LoadPageFonts();
    // The panel makes the view window too, and both live until the end.
    ControlPanel panel;
    const std::optional<QString> pageAddress = PageAddress();
    SceneSession session(panel, ShowErrorBox, pageAddress);
    UnframeTheWindows();
    ShowWithItsKeyboard(panel);
    // The panel is shown last and holds the focus, as with a window manager.
    panel.activateWindow();
    if (const std::optional<QString> file = SceneFileArgument(QApplication::arguments()))
        // Once the event loop runs, as if opened by the user: an error box
        // stands over the windows.
        QMetaObject::invokeMethod(
            &session, [&session, name = *file] { session.Open(name); }, Qt::QueuedConnection);
    if (pageAddress)
        // So is the scene in the page's address.
        QMetaObject::invokeMethod(
            &session, [&session, address = *pageAddress] { session.OpenAddress(address); },
            Qt::QueuedConnection);
    return QApplication::exec();
}
