// Writes the README's picture: the program on a private X server, both its
// windows after a press of Start, read back from the screen. As in the tests,
// the panel made in this process tells where Start is and what the view
// shows once the redraw is done. Usage: screenshot <output.png>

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
QString TakePicture(ControlPanel &panel, QImage &picture)
{
    ProgramOnScreen screen(kScreen);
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
    picture = screen.X().Grab(kPicture);
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    if (argc != 2)
        return Fail("usage: screenshot <output.png>");
    ControlPanel panel;
    QImage picture;
    const QString problem = TakePicture(panel, picture);
    if (!problem.isEmpty())
        return Fail(problem);
    if (!picture.save(argv[1], "PNG"))
        return Fail(QString("cannot write ") + argv[1]);
    return 0;
}
