#pragma once
// Which of Qt's platforms the program runs on. The two windows open side by
// side at fixed places; a Wayland compositor places native windows where it
// likes, and they would overlap. Where an X display is at hand (XWayland on a
// Wayland session) the program asks for Qt's X11 platform, unless the user has
// chosen a platform.

#include <string>

struct PlatformEnvironment {
    std::string qpaPlatform; // QT_QPA_PLATFORM: the user's choice, empty for none
    std::string display;     // DISPLAY: the X server's name, empty for none
};

// The platform to ask Qt for, or empty to leave the choice to Qt.
std::string PlatformToRequest(const PlatformEnvironment &environment);

// Asks for the platform PlatformToRequest picks from the process environment;
// before the application object is made, which is when Qt reads it.
void ChoosePlatform();

// On Windows and on the web, Qt's Fusion style and its own palette, which the
// program has on Linux, where Qt takes them when no desktop theme is set: the
// panel then looks the same, to the pixel, rather than taking Windows' or the
// browser's colours and controls. After the application object is made;
// elsewhere it does nothing.
void UseTheSameStyleEverywhere();
