#include "e2e/support/ProgramOnScreen.h"

#include "e2e/support/Polling.h"
#include "e2e/support/ScreenPixels.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace
{

// Starting takes longest on a loaded machine: the program loads Qt, its
// plugins and its fonts, and a window manager frames both windows.
constexpr std::chrono::milliseconds kStartPatience = 3 * kPatience;

#ifdef QUILLMERE_UNDER_WINE
// Wine's server for a prefix lingers a few seconds after its last program
// has ended, then goes. A program started as it goes connects to a server
// that is closing its socket ("recvmsg: Connection reset by peer") and never
// shows a window. So the program of the test before, ended now, takes its
// server with it before the next one starts: the program runs under
// wine-run.sh <prefix> ..., one test at a time.
void WaitForTheWineServerToEnd(const Command &program)
{
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", program.arguments.value(0));
    server.setProcessEnvironment(environment);
    server.start(QUILLMERE_WINESERVER, {"--wait"});
    server.waitForFinished(int(kStartPatience.count()));
}
#endif

} // namespace

ProgramOnScreen::ProgramOnScreen(QSize screen, Desktop desktop)
{
    if (!workDir_.isValid())
        return;
    display_ = std::make_unique<VirtualDisplay>(workDir_.filePath("xvfb.log"), screen);
    if (!display_->Ready())
        return;
    x_ = std::make_unique<XClient>(display_->Name());
    if (desktop == Desktop::WindowManager && x_->Problem().isEmpty())
        windowManager_ =
            std::make_unique<WindowManager>(display_->Name(), *x_, workDir_.filePath("wm.log"));
    input_ = std::make_unique<UserInput>(display_->Name());
}

// Without a scratch directory display_ is null, and without a running server x_ is null, so each
// check guards the ones below it.
QString ProgramOnScreen::Problem() const
{
    if (!workDir_.isValid())
        return "no scratch directory";
    if (!display_->Ready())
        return "Xvfb did not start: " + Read("xvfb.log");
    if (windowManager_ && !windowManager_->Ready())
        return "the window manager did not start: " + Read("wm.log");
    return x_->Problem();
}

QProcessEnvironment ProgramOnScreen::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_->Name());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_RUNTIME_DIR", workDir_.path());
    return environment;
}

QString ProgramOnScreen::Start(const Command &program, const QProcessEnvironment &environment,
                               const WindowTitles &titles)
{
    if (!QDir().mkpath(WorkingDirectory()))
        return "no working directory for the program";
    const QString problem = StartOnce(program, environment, titles);
#ifdef QUILLMERE_UNDER_WINE
    // On a loaded machine Wine's desktop process can come up too late for a
    // program's first window: Wine then fails CreateWindowEx, and the program
    // runs on without its windows, as no Windows system would leave it. Such
    // a start is made once more, the failed one ended first.
    if (WineMadeNoWindow()) {
        program_.reset();
        return StartOnce(program, environment, titles);
    }
#endif
    return problem;
}

QString ProgramOnScreen::StartOnce(const Command &program, const QProcessEnvironment &environment,
                                   const WindowTitles &titles)
{
#ifdef QUILLMERE_UNDER_WINE
    WaitForTheWineServerToEnd(program);
#endif
    program_ = std::make_unique<ChildProcess>(program.program, program.arguments, environment,
                                              workDir_.filePath("stderr"), WorkingDirectory());
    if (!program_->Started())
        return (QStringList(program.program) + program.arguments).join(' ') + " did not start";
    if (!WaitUntil([&] { return FindWindows(titles) || WineMadeNoWindow(); }, kStartPatience) ||
        WineMadeNoWindow())
        return QString("the two windows did not appear (the program %1; the windows: %2); "
                       "the program said: %3")
            .arg(program_->Running() ? "runs" : "ended", WindowTitlesOnScreen(),
                 ErrorOutput().join('|'));
    if (!WaitUntil([this] {
            return Painted(panel_.geometry.topLeft()) && Painted(view_.geometry.topLeft());
        }))
        return "the windows were never painted";
    return {};
}

bool ProgramOnScreen::WineMadeNoWindow() const
{
#ifdef QUILLMERE_UNDER_WINE
    return Read("stderr").contains("CreateWindowEx failed");
#else
    return false;
#endif
}

QStringList ProgramOnScreen::ErrorOutput() const
{
    QStringList lines = Read("stderr").split('\n', Qt::SkipEmptyParts);
#ifdef QUILLMERE_UNDER_WINE
    // Wine 8 lacks two calls Qt's Windows platform makes for scaled screens,
    // and the system's icons Qt asks it for; Wine 10 the monitor's device
    // interface Qt 6.8 opens for each screen. The warnings Qt gives for them
    // are no words of the program.
    lines.removeIf([](const QString &line) {
        return line.contains("SetProcessDpiAwarenessContext(") ||
               line.startsWith("EnableNonClientDpiScaling() failed") ||
               line.startsWith("QPixmap::fromWinHICON(), failed to GetIconInfo()") ||
               line.startsWith("qt.qpa.screen: \"Unable to open monitor interface to");
    });
#endif
    return lines;
}

QString ProgramOnScreen::Read(const QString &name) const
{
    QFile file(workDir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString ProgramOnScreen::WindowTitlesOnScreen() const
{
    QStringList titles;
    for (const TopLevelWindow &window : x_->ViewableWindows())
        titles << '"' + window.title + '"';
    return titles.join(", ");
}

// A window found in an earlier poll is kept, so both need not turn up in the same one. A title
// that starts with both texts counts as the panel's.
bool ProgramOnScreen::FindWindows(const WindowTitles &titles)
{
    for (const TopLevelWindow &window : x_->ViewableWindows()) {
        if (window.title.startsWith(titles.panel))
            panel_ = window;
        else if (window.title.startsWith(titles.view))
            view_ = window;
    }
    return panel_.id != 0 && view_.id != 0;
}

bool ProgramOnScreen::Painted(QPoint screenPoint) const
{
    // A pixel that can't be read counts as unpainted, so the wait in Start goes on.
    const std::optional<QRgb> pixel = x_->Pixel(screenPoint);
    return pixel && *pixel != kBlack;
}
