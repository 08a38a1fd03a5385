#pragma once
// The test's own connection to the X server: what a user sees (top-level
// windows, their titles and places, the screen's pixels, the keyboard focus),
// what a window manager and a desktop shell read from a window (its owner,
// hints, class and icons), the requests they would pass on (close, minimise,
// ping), and the X resources a desktop sets.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

struct xcb_connection_t;

struct TopLevelWindow {
    uint32_t id = 0;
    QString title;
    QRect geometry; // the client area on the screen
    QRect frame;    // with a window manager's title bar and borders; else the client area
};

class XClient
{
public:
    explicit XClient(const QString &display);
    ~XClient();

    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    // Empty when connected to a screen whose pixels Grab can read.
    const QString &Problem() const { return problem_; }

    // The windows programs show, framed by a window manager or not, from the
    // bottom of the stack to its top. Override-redirect windows (menus,
    // tooltips, a window manager's own) are not among them.
    std::vector<TopLevelWindow> ViewableWindows() const;
    bool IsViewable(uint32_t window) const;
    uint32_t InputFocus() const;
    // The screen's pixels in area, as QImage::Format_RGB32.
    QImage Grab(const QRect &area) const;
    // One pixel of the screen; none when it cannot be read.
    std::optional<QRgb> Pixel(QPoint screenPoint) const;

    // The X resources programs read when they start, as a desktop sets them:
    // "Xft.dpi:\t144\n". Done once this returns.
    bool SetResources(const QByteArray &resources) const;

    // Whether a window manager has announced itself on the screen.
    bool WindowManagerRuns() const;
    // The window a dialog is kept above (WM_TRANSIENT_FOR); 0 when none.
    uint32_t TransientFor(uint32_t window) const;
    // Whether the window asks the window manager for no minimise and no
    // maximise function (_MOTIF_WM_HINTS).
    bool AsksForNoMinimiseOrMaximise(uint32_t window) const;
    // What a desktop shell matches a window with its desktop entry by
    // (WM_CLASS): instance and class name; empty when the window has none.
    QStringList WindowClass(uint32_t window) const;
    // The sizes of the images in _NET_WM_ICON, in their order there.
    std::vector<QSize> IconSizes(uint32_t window) const;

    // A request to minimise the window, as a taskbar or a title-bar button
    // sends it (ICCCM WM_CHANGE_STATE to IconicState).
    void RequestMinimise(uint32_t window) const;
    // WM_DELETE_WINDOW, as the close box of a window manager sends it.
    void RequestClose(uint32_t window) const;
    // _NET_WM_PING: true once the window's program has answered, which it
    // does only while its event loop runs. Qt answers as it reads the X
    // events, before its widgets have them: an answer does not mean that the
    // input sent before has had its effect.
    bool Ping(uint32_t window, std::chrono::milliseconds timeout);

    // Returns true once the window manager has handled every request sent to
    // it before, from any client: it answers a request for a window's frame
    // extents, queued behind them, by setting a property.
    bool SyncWithWindowManager(std::chrono::milliseconds timeout);

    // Notes from now on each time window is unmapped, which may be too brief
    // to be seen by looking: WasUnmapped tells whether it has been since.
    void WatchUnmapping(uint32_t window) const;
    bool WasUnmapped(uint32_t window);

private:
    uint32_t Atom(const char *name) const;
    std::vector<uint32_t> Children(uint32_t window) const;
    QRect Geometry(uint32_t window) const;
    uint32_t ClientOf(uint32_t window, int depth) const;
    bool HasProperty(uint32_t window, uint32_t property) const;
    QByteArray Property(uint32_t window, uint32_t property, uint32_t type) const;
    std::vector<uint32_t> Cardinals(uint32_t window, uint32_t property, uint32_t type) const;
    QString Title(uint32_t window) const;
    void CheckPixelFormat();
    // A client message about window, sent to destination.
    void SendMessage(uint32_t destination, uint32_t eventMask, uint32_t window, uint32_t type,
                     const std::array<uint32_t, 3> &data) const;
    void SendProtocol(uint32_t window, uint32_t protocol, uint32_t second, uint32_t third) const;
    // Takes the queued events and notes what the calls above wait for: ping
    // answers, unmappings, frame extents set; the rest is of no use.
    void TakeEvents();

    xcb_connection_t *connection_ = nullptr;
    uint32_t root_ = 0;
    uint32_t wmProtocols_ = 0, wmDeleteWindow_ = 0, netWmPing_ = 0, netWmName_ = 0, utf8String_ = 0;
    uint32_t wmState_ = 0, wmChangeState_ = 0, motifWmHints_ = 0, netSupportingWmCheck_ = 0;
    uint32_t netWmIcon_ = 0, netRequestFrameExtents_ = 0, netFrameExtents_ = 0;
    uint32_t pingToken_ = 0;
    uint32_t syncWindow_ = 0; // never shown; the window manager sets its frame extents
    int frameExtentsSet_ = 0;
    std::set<std::pair<uint32_t, uint32_t>> pingAnswers_; // window and token
    std::set<uint32_t> unmapped_;
    QString problem_;
};
