/*
 * Runs openbox on the given display and sets ready_ once it has both started and announced itself
 * to the test's X client.
 */
#include "e2e/support/WindowManager.h"

#include "e2e/support/Polling.h"
#include "e2e/support/XClient.h"

WindowManager::WindowManager(const QString &display, const XClient &x, const QString &logFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Overrides an inherited DISPLAY, so openbox cannot end up managing another screen.
    environment.insert("DISPLAY", display);
    // Without a session manager: nothing is saved or restored between tests.
    process_ = std::make_unique<ChildProcess>("openbox", QStringList{"--sm-disable"}, environment,
                                              logFile);
    ready_ = process_->Started() && WaitUntil([&x] { return x.WindowManagerRuns(); });
}
