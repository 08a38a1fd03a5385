#include "app/PlatformChoice.h"

#include <QByteArray>

#include <cstdlib>

namespace
{

std::string Variable(const char *name)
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
    const std::string platform =
        PlatformToRequest({Variable("QT_QPA_PLATFORM"), Variable("DISPLAY")});
    // Qt's own call, as POSIX setenv is not on every system the program builds for.
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
}
