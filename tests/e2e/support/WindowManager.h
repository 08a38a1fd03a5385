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
    // Starts it on display and waits until it manages the screen and its
    // event loop runs; its messages go to logFile.
    //
    // Openbox announces itself on the screen before that: events that reach
    // it meanwhile, a program's request to map its window among them, may
    // go into a queue of its own that its loop, asleep until the next event
    // arrives, does not look at. The window would stay unmapped until some
    // other event came. So the window manager counts as ready once it has
    // answered a request for frame extents; each request unanswered for a
    // while is followed by another, which wakes it.
    WindowManager(const QString &display, XClient &x, const QString &logFile);

    bool Ready() const { return ready_; }

private:
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};
