#include "app/PlatformChoice.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{

TEST(PlatformToRequestTest, AsksForX11OnlyWhenTheUserHasNotChosenAndAnXDisplayIsThere)
{
    const struct {
        PlatformEnvironment environment;
        const char *request;
    } cases[] = {
        // No choice made: X11 wherever an X server is, XWayland included.
        {{"", ":0"}, "xcb"},
        {{"", ":1.0"}, "xcb"},
        {{"", "localhost:10.0"}, "xcb"},
        // No X server: Qt's own choice, native Wayland on a Wayland session.
        {{"", ""}, ""},
        // The user's choice stands, whatever it is.
        {{"wayland", ":0"}, ""},
        {{"wayland", ""}, ""},
        {{"xcb", ":0"}, ""},
        {{"offscreen", ""}, ""},
        {{"wayland;xcb", ":0"}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlatformToRequest(c.environment), c.request)
            << "QT_QPA_PLATFORM=\"" << c.environment.qpaPlatform << "\" DISPLAY=\""
            << c.environment.display << '"';
}

// Sets or removes an environment variable for the life of a test, with Qt's
// calls, as POSIX setenv is not on every system the tests build for.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        if (value)
            qputenv(name, QByteArray(value));
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            qputenv(name_, QByteArray::fromStdString(*old_));
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    std::optional<std::string> old_;
};

std::optional<std::string> PlatformVariable()
{
    const char *value = std::getenv("QT_QPA_PLATFORM");
    // Keeps unset apart from empty: without a display the variable must stay unset.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ChoosePlatformTest, SetsTheVariableQtReadsAndNeverOverwritesTheUsers)
{
    const struct {
        const char *platform;
        const char *display;
        std::optional<std::string> result;
    } cases[] = {
        {nullptr, ":5", "xcb"},
        {"", ":5", "xcb"},
        {nullptr, nullptr, std::nullopt},
        {"wayland", ":5", "wayland"},
    };
    for (const auto &c : cases) {
        const ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
        const ScopedVariable display("DISPLAY", c.display);
        ChoosePlatform();
#ifdef _WIN32
        // Windows has only its own platform, also where Wine has set DISPLAY:
        // without the user's choice the program asks for its FreeType text.
        const std::optional<std::string> expected =
            c.platform && *c.platform ? c.platform : "windows:fontengine=freetype";
#else
        const std::optional<std::string> &expected = c.result;
#endif
        EXPECT_EQ(PlatformVariable(), expected)
            << "QT_QPA_PLATFORM " << (c.platform ? c.platform : "unset") << ", DISPLAY "
            << (c.display ? c.display : "unset");
    }
}

} // namespace
