#include "app/PlatformChoice.h"

#include <QByteArray>

#include <cstdlib>

namespace
{

[[maybe_unused]] std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string PlatformToRequest(const PlatformEnvironment &environment)
{
    // Qt reads an empty QT_QPA_PLATFORM as no choice, and so does the program.
    if (!environment.qpaPlatform.empty() || environment.display.empty())
        return {};
    return "xcb";
}

void ChoosePlatform()
{
    // Windows has one platform, its own: under Wine DISPLAY names the X
    // display Wine shows its windows on, which asks nothing of the program.
#ifndef _WIN32
    const std::string platform =
        PlatformToRequest({Variable("QT_QPA_PLATFORM"), Variable("DISPLAY")});
    // Qt's own call, as POSIX setenv is not on every system the program builds for.
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
#endif
}
