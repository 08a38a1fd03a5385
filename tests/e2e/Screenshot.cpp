// Writes the README's picture: the program on a private X server, both its
// windows after a press of Start, read back from the screen. As in the tests,
// the panel made in this process tells where Start is and what the view
// shows once the redraw is done. Usage: screenshot [--window-manager]
// <output.png>; under a window manager (openbox) the whole screen, frames
// and captions included.

#include "e2e/support/InProcessPanel.h"
#include "e2e/support/Polling.h"
#include "e2e/support/ProgramOnScreen.h"
#include "support/OffscreenPlatform.h"

#include <QApplication>

#include <cstdio>

namespace
{

// Room for both windows; the picture leaves out the empty screen around them.
const QSize kScreen(900, 640);
const QRect kPicture(30, 80, 860, 560);

int Fail(const QString &problem)
{
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(problem));
    return 1;
}

// The screen with the program's windows once Start has drawn the scene, or
// the reason why there is none.
QString TakePicture(ControlPanel &panel, Desktop desktop, QImage &picture)
{
    ProgramOnScreen screen(kScreen, desktop);
    if (const QString problem = screen.Problem(); !problem.isEmpty())
        return problem;
    const QString problem = screen.Start(BuiltProgram(QUILLMERE_PROGRAM), screen.Environment(),
                                         TitlesOf(panel, panel.View()));
    if (!problem.isEmpty())
        return problem;
    const QPoint start = PlaceOf(panel, *panel.StartButton);
    if (!screen.Input().Click(screen.Panel().geometry.topLeft() + start))
        return screen.Input().Problem();
    panel.Redraw();
    const QImage scene = ShownRendering(panel.View());
    const QRect shown = VisibleImage(panel.View()).translated(screen.View().geometry.topLeft());
    if (!WaitUntil([&] { return screen.X().Grab(shown) == scene; }))
        return "the view never showed the scene";
    picture = screen.X().Grab(desktop == Desktop::Bare ? kPicture : QRect(QPoint(), kScreen));
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    const bool windowManager = argc == 3 && QByteArray(argv[1]) == "--window-manager";
    if (argc != 2 && !windowManager)
        return Fail("usage: screenshot [--window-manager] <output.png>");
    const char *output = argv[argc - 1];
    ControlPanel panel;
    QImage picture;
    const QString problem =
        TakePicture(panel, windowManager ? Desktop::WindowManager : Desktop::Bare, picture);
    if (!problem.isEmpty())
        return Fail(problem);
    if (!picture.save(output, "PNG"))
        return Fail(QString("cannot write ") + output);
    return 0;
}
