#pragma once
// The real program on a private X server of its own, started with the
// environment a test chooses and found by its two windows once both are
// painted.

#include "e2e/support/ChildProcess.h"
#include "e2e/support/UserInput.h"
#include "e2e/support/VirtualDisplay.h"
#include "e2e/support/WindowManager.h"
#include "e2e/support/XClient.h"
#include "support/BuiltProgram.h"

#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

// A bare X server, or a desktop with a window manager.
enum class Desktop { Bare, WindowManager };

// What the program's two windows are found by: the start of their titles, so
// that other checks still run when a title is wrong.
struct WindowTitles {
    QString panel, view;
};

class ProgramOnScreen
{
public:
    // Starts the server, with a screen of this many pixels, and on a desktop
    // the window manager too.
    explicit ProgramOnScreen(QSize screen = {1024, 768}, Desktop desktop = Desktop::Bare);

    // Empty once the server runs and the test is connected to it.
    QString Problem() const;

    // The test's own environment on this server and on Qt's X11 platform,
    // with a runtime directory of its own: without one Qt warns on standard
    // error, which must hold the program's error texts only.
    QProcessEnvironment Environment() const;

    // Starts the program and waits until both windows are shown and painted;
    // empty when they are, else what went wrong. The program runs in a
    // scratch folder of its own.
    QString Start(const Command &program, const QProcessEnvironment &environment,
                  const WindowTitles &titles);

    // The program's working directory.
    QString WorkingDirectory() const { return workDir_.filePath("program"); }

    // Whether a window has painted the screen at screenPoint: an unpainted
    // one shows the black of the screen behind it.
    bool Painted(QPoint screenPoint) const;

    // ":<number>", the server's display.
    QString DisplayName() const { return display_->Name(); }
    const TopLevelWindow &Panel() const { return panel_; }
    const TopLevelWindow &View() const { return view_; }
    XClient &X() const { return *x_; }
    ChildProcess &Program() const { return *program_; }
    UserInput &Input() const { return *input_; }

    // The lines the program has written to its standard error stream.
    QStringList ErrorOutput() const;

private:
    QString StartOnce(const Command &program, const QProcessEnvironment &environment,
                      const WindowTitles &titles);
    // Whether Wine said it could not make one of the program's windows.
    bool WineMadeNoWindow() const;
    QString Read(const QString &name) const;
    bool FindWindows(const WindowTitles &titles);
    QString WindowTitlesOnScreen() const;

    // In this order, so that the program ends before its server.
    QTemporaryDir workDir_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<XClient> x_;
    std::unique_ptr<WindowManager> windowManager_;
    std::unique_ptr<UserInput> input_;
    std::unique_ptr<ChildProcess> program_;
    TopLevelWindow panel_, view_;
};
