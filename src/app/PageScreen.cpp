#include "app/PageScreen.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

void LoadPageFonts()
{
#ifdef __EMSCRIPTEN__
    // Liberation Sans, the panel's face (panel/PanelFonts.h), bundled by
    // src/app/CMakeLists.txt.
    for (const char *file :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(file);
#endif
}

void UnframeTheWindows()
{
#ifdef __EMSCRIPTEN__
    // A window's flags change only while it is hidden. A window shown with a
    // frame (the view) would then keep its frame's place for its inside.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const bool shown = window->isVisible();
        const QRect inside = window->geometry();
        window->setWindowFlag(Qt::FramelessWindowHint);
        window->setGeometry(inside);
        if (shown)
            window->setVisible(true);
    }
#endif
}

void ShowWithItsKeyboard(QWidget &window)
{
    [[maybe_unused]] QWidget *keyboard = window.focusWidget();
    // Not show(), which opens a window full screen where the platform shows
    // every window so (the web); elsewhere the two are the same.
    window.setVisible(true);
#ifdef __EMSCRIPTEN__
    // Qt's web platform makes a window active as it makes it, before the
    // widget counts as shown; Qt then moves the keyboard from the widget that
    // has it, not shown yet, on to the next in the Tab order (the left edge).
    if (keyboard != nullptr)
        keyboard->setFocus(Qt::ActiveWindowFocusReason);
#endif
}
