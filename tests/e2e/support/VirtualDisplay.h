#pragma once
// A private X server (Xvfb) for one test: it picks a free display number
// itself and reports it once it accepts connections, so that tests running in
// parallel never share or race for a display.

#include "e2e/support/ChildProcess.h"

#include <QSize>
#include <QString>

#include <memory>

class VirtualDisplay
{
public:
    // The server's messages go to logFile. The default screen has room for
    // both windows at their unscaled sizes.
    explicit VirtualDisplay(const QString &logFile, QSize screen = {1024, 768});

    bool Ready() const { return !name_.isEmpty(); }
    // ":<number>", empty when the server did not come up.
    const QString &Name() const { return name_; }

private:
    std::unique_ptr<ChildProcess> server_;
    QString name_;
};
