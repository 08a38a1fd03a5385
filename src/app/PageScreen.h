#pragma once
// On the web the page is the screen. The program's windows stand on it as on a
// desktop without a window manager, where the program places them and with
// no frame, rather than as Qt's web platform would show them: full screen,
// framed. The panel's font, which a browser does not offer a page, comes with
// the program. Elsewhere these do nothing (ShowWithItsKeyboard only shows).

class QWidget;

// Once the application object exists and before the first window is made.
void LoadPageFonts();

// Once the windows are made and before the panel is shown.
void UnframeTheWindows();

// Shows a window, its keyboard on the widget that had it while it was hidden
// (the panel's Start), as on the desktop.
void ShowWithItsKeyboard(QWidget &window);
