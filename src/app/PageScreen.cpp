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
