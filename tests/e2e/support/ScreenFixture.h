#pragma once
// The real program on a private X server, beside the same panel made in the
// test process, which tells where things are: the program's windows are found
// by the titles of the in-process ones, its controls stand where the
// in-process panel's stand, and after the same input its view shows what the
// plain redraw (support/PlainScene.h) draws from the in-process panel's
// entries.

#include "e2e/support/InProcessPanel.h"
#include "e2e/support/ProgramOnScreen.h"
#include "support/NamedCases.h"
#include "support/PanelFixture.h"
#include "support/PlainScene.h"

#include <QStringList>

#include <memory>
#include <ostream>

// Readable failure messages for the titles and texts compared.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '"' << texts.join("\", \"").toStdString() << '"';
}

inline void PrintTo(Desktop desktop, std::ostream *out)
{
    *out << (desktop == Desktop::Bare ? "Bare" : "WindowManager");
}

inline void PrintTo(QPoint point, std::ostream *out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(QSize size, std::ostream *out)
{
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QRect &rect, std::ostream *out)
{
    PrintTo(rect.topLeft(), out);
    *out << ' ';
    PrintTo(rect.size(), out);
}

// The error box's title: the program's name, which the program sets as it
// starts; the test process runs under a name of its own.
inline const QString kErrorBoxTitle = "Quillmere";

// Where the windows are stored: the panel's outer frame, the view's frame
// (its place) and client area (its size).
constexpr QRect kPanelPlace(38, 90, 312, 285), kViewPlace(350, 90, 500, 505);

// Where the two client areas stand on a bare X server: at the places, as
// nothing frames them. The Windows program under Wine keeps its frames at the
// places, and Wine's X windows are the client areas below their captions
// (QUILLMERE_WINE_CAPTION pixels with that Wine's metrics, tests/CMakeLists.txt),
// which nothing draws there.
#ifdef QUILLMERE_UNDER_WINE
constexpr int kCaptionAboveClient = QUILLMERE_WINE_CAPTION;
#else
constexpr int kCaptionAboveClient = 0;
#endif
constexpr QRect kPanelOnBareServer = kPanelPlace.adjusted(0, kCaptionAboveClient, 0, 0);
constexpr QRect kViewOnBareServer = kViewPlace.translated(0, kCaptionAboveClient);

class ScreenFixture : public PanelFixture
{
protected:
    // A private X server with a screen of this size, and on a desktop a
    // window manager too.
    void StartScreen(QSize size = {1024, 768}, Desktop desktop = Desktop::Bare)
    {
        screen_ = std::make_unique<ProgramOnScreen>(size, desktop);
        ASSERT_EQ(screen_->Problem(), "");
    }

    // Starts the program on it and waits until both its windows are painted.
    void StartProgram(const Command &program, const QProcessEnvironment &environment)
    {
        ASSERT_EQ(screen_->Start(program, environment, TitlesOf(panel(), view())), "")
            << program.program.toStdString();
    }

    // See InProcessPanel.h.
    QPoint PlaceOf(const QWidget &control) { return ::PlaceOf(panel(), control); }
    QRect VisibleImage() { return ::VisibleImage(view()); }
    QImage ShownRendering() { return ShownPart(view(), PlainBitmap()); }

    // The bitmap after the in-process panel's last redraw, drawn the plain way
    // from its entries rather than by the program's redraw, which the
    // in-process view runs: the screen is held against a picture that shares
    // none of the program's drawing. A redraw that stops while reading keeps
    // the picture before it, as the program does.
    QImage PlainBitmap()
    {
        plain::Redraw(plainBitmap_, panel().Entries());
        return plainBitmap_;
    }

    std::unique_ptr<ProgramOnScreen> screen_;

private:
    QImage plainBitmap_ = plain::StartPicture();
};
