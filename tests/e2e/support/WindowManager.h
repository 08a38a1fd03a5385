#pragma once
// A window manager (openbox) on a private X server, as on a user's desktop: it
// frames the windows, places and stacks them, and decides which takes the
// keyboard focus.

#include "e2e/support/ChildProcess.h"

#include <QString>

#include <memory>

class XClient;

class WindowManager
{
public:
    // Starts it on display and waits until it manages the screen; its
    // messages go to logFile.
    WindowManager(const QString &display, const XClient &x, const QString &logFile);

    bool Ready() const { return ready_; }

private:
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};
