#include "app/PlatformChoice.h"

#include <QApplication>
#include <QByteArray>
#include <QStyle>
#include <QStyleFactory>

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
#ifdef _WIN32
    // Windows has one platform, its own (under Wine DISPLAY names the X
    // display Wine shows its windows on, no choice of the program's). The
    // panel's captions are laid out for the glyphs FreeType draws, as on
    // Linux: the platform is asked to draw text with it rather than with
    // Windows' own engines, whose glyphs are wider.
    const std::string platform =
        Variable("QT_QPA_PLATFORM").empty() ? "windows:fontengine=freetype" : "";
#else
    const std::string platform =
        PlatformToRequest({Variable("QT_QPA_PLATFORM"), Variable("DISPLAY")});
#endif
    // Qt's own call, as POSIX setenv is not on every system the program builds for.
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
}

void UseTheSameStyleEverywhere()
{
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
#endif
}
