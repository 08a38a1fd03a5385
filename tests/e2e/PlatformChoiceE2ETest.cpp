// The program started as a Wayland session starts it, with XWayland's X
// display at hand and Qt's Wayland plugin installed. Left to itself, Qt would
// try native Wayland first, where a compositor places the windows as it
// likes; here no compositor listens, so Qt would warn on standard error and
// fall back to X11. The program asks for X11 itself: both windows open at
// their places, and nothing is said.

#include "e2e/support/ScreenFixture.h"

namespace
{

using PlatformChoiceE2ETest = ScreenFixture;

TEST_F(PlatformChoiceE2ETest, OnAWaylandSessionWithAnXDisplayBothWindowsOpenAtTheirPlaces)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen());
    QProcessEnvironment environment = screen_->Environment();
    environment.remove("QT_QPA_PLATFORM");
    // A socket name in the program's own runtime directory, where no
    // compositor listens.
    environment.insert("WAYLAND_DISPLAY", "wayland-0");
    environment.insert("XDG_SESSION_TYPE", "wayland");
    // Qt 6.4 ignores the session type on GNOME, not on KDE.
    environment.insert("XDG_CURRENT_DESKTOP", "KDE");
    ASSERT_NO_FATAL_FAILURE(StartProgram(BuiltProgram(QUILLMERE_PROGRAM), environment));
    EXPECT_EQ(screen_->Panel().geometry, kPanelPlace);
    EXPECT_EQ(screen_->View().geometry, kViewPlace);
    EXPECT_EQ(screen_->ErrorOutput(), QStringList()) << "Qt tried Wayland first";
}

} // namespace
