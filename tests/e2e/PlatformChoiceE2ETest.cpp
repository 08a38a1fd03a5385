// The program started as a Wayland session starts it, with XWayland's X
// display at hand and Qt's Wayland plugin installed. Left to itself, Qt would
// try native Wayland first, where a compositor places the windows as it
// likes; here no compositor listens, so Qt would warn on standard error and
// fall back to X11. The program asks for X11 itself: both windows open at
// their places, and nothing is said.

#include "e2e/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

namespace
{

TEST(PlatformChoiceE2ETest, OnAWaylandSessionWithAnXDisplayBothWindowsOpenAtTheirPlaces)
{
    ProgramOnScreen screen;
    ASSERT_EQ(screen.Problem().toStdString(), "");
    QProcessEnvironment environment = screen.Environment();
    environment.remove("QT_QPA_PLATFORM");
    // A socket name in the program's own runtime directory, where no
    // compositor listens.
    environment.insert("WAYLAND_DISPLAY", "wayland-0");
    environment.insert("XDG_SESSION_TYPE", "wayland");
    // Qt 6.4 ignores the session type on GNOME, not on KDE.
    environment.insert("XDG_CURRENT_DESKTOP", "KDE");
    ASSERT_EQ(screen.Start(QUILLMERE_PROGRAM, environment).toStdString(), "");
    EXPECT_EQ(screen.Panel().geometry, QRect(38, 90, 312, 285));
    EXPECT_EQ(screen.View().geometry, QRect(350, 90, 500, 505));
    EXPECT_EQ(screen.ErrorOutput().join('|').toStdString(), "") << "Qt tried Wayland first";
}

} // namespace
