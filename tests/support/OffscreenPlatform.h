#pragma once
// Widgets made in a test, benchmark or fuzz process go on Qt's offscreen
// platform: they need no display, and look the same whatever desktop the
// process was started from. Programs these processes start get their own
// platform. Called before the application object is made.

#include <QByteArray>
#include <QtGlobal>

inline void UseOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
}
