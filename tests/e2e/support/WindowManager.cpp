#include "e2e/support/WindowManager.h"

#include "e2e/support/Polling.h"
#include "e2e/support/XClient.h"

namespace
{

// How long one request for frame extents waits for its answer before another
// is sent: short, as an answer comes at once from a window manager whose loop
// runs.
constexpr std::chrono::milliseconds kAnswerPatience{200};

} // namespace

WindowManager::WindowManager(const QString &display, XClient &x, const QString &logFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    // Without a session manager: nothing is saved or restored between tests.
    process_ = std::make_unique<ChildProcess>("openbox", QStringList{"--sm-disable"}, environment,
                                              logFile);
    ready_ = process_->Started() && WaitUntil([&x] { return x.WindowManagerRuns(); }) &&
             WaitUntil([&x] { return x.SyncWithWindowManager(kAnswerPatience); });
}
