/*
 * Acts as one more client of an X server, to find other programs' windows, read their properties
 * and the screen's pixels, and send them the messages a window manager or pager would. The
 * constructor connects, interns the atoms and selects events, on which the other methods rely; a
 * failure there is left in problem_. Queries are round trips through xcb, and a failed one, as
 * when a window has just gone, gives an empty value. Messages go out without waiting: what comes
 * of them arrives as events, which TakeEvents sorts into shared records that Ping,
 * SyncWithWindowManager and WasUnmapped then look up.
 */
#include "e2e/support/XClient.h"
#include "e2e/support/Polling.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

// xcb hands over replies, events and errors as malloc'ed blocks that the caller must release with
// free, so the default delete would be wrong for them.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// In 32-bit units: room for a 256 x 256 and a 48 x 48 icon and more.
constexpr uint32_t kMaxPropertyLength = 1u << 20;

// The result points into the connection's setup data, so it must not be freed and is valid only
// while the connection is open.
xcb_visualtype_t *RootVisual(const xcb_screen_t &screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen.root_visual)
                return visuals.data;
    return nullptr;
}

// The depth counts the meaningful bits and the result the bits stored: pixels of depth 24 may take
// 32. A depth the server does not list gives 0, which matches no wanted size.
int BitsPerPixel(const xcb_setup_t &setup, uint8_t depth)
{
    const xcb_format_t *formats = xcb_setup_pixmap_formats(&setup);
    for (int k = 0; k < xcb_setup_pixmap_formats_length(&setup); ++k)
        if (formats[k].depth == depth)
            return formats[k].bits_per_pixel;
    return 0;
}

// Null when the window no longer exists; callers must test it before reading a field.
Reply<xcb_get_window_attributes_reply_t> Attributes(xcb_connection_t *connection, uint32_t window)
{
    return Reply<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
}

} // namespace

XClient::XClient(const QString &display)
{
    connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // xcb_connect returns an object even on failure, never null, so the error has to be asked for.
    // After this return the atoms and root_ are not set.
    if (xcb_connection_has_error(connection_)) {
        problem_ = "cannot connect to " + display;
        return;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    wmProtocols_ = Atom("WM_PROTOCOLS");
    wmDeleteWindow_ = Atom("WM_DELETE_WINDOW");
    netWmPing_ = Atom("_NET_WM_PING");
    netWmName_ = Atom("_NET_WM_NAME");
    utf8String_ = Atom("UTF8_STRING");
    wmState_ = Atom("WM_STATE");
    wmChangeState_ = Atom("WM_CHANGE_STATE");
    motifWmHints_ = Atom("_MOTIF_WM_HINTS");
    netSupportingWmCheck_ = Atom("_NET_SUPPORTING_WM_CHECK");
    netWmIcon_ = Atom("_NET_WM_ICON");
    netRequestFrameExtents_ = Atom("_NET_REQUEST_FRAME_EXTENTS");
    netFrameExtents_ = Atom("_NET_FRAME_EXTENTS");
    // This window is never mapped. It exists so that a window manager can set frame extents on it,
    // and property changes are selected as it is created so that no such answer is missed.
    syncWindow_ = xcb_generate_id(connection_);
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, syncWindow_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &propertyChanges);
    // Answers to pings are client messages sent to the root window, for the
    // clients selecting structure (Qt) or substructure notifications there.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selecting substructure events on the root also reports the unmapping of its direct children,
    // which TakeEvents records.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Requests are only buffered until a flush or a wait for a reply.
    xcb_flush(connection_);
    CheckPixelFormat();
}

XClient::~XClient()
{
    // Needed after a failed connection too, as xcb allocates an object for that as well. The
    // server destroys syncWindow_ when the connection closes.
    xcb_disconnect(connection_);
}

// Grab reads pixels as 0x00RRGGBB in 32 bits, least significant byte first.
void XClient::CheckPixelFormat()
{
    const xcb_setup_t &setup = *xcb_get_setup(connection_);
    const xcb_screen_t &screen = *xcb_setup_roots_iterator(&setup).data;
    const xcb_visualtype_t *visual = RootVisual(screen);
    // The null test of visual has to stand before the masks are read.
    if (screen.root_depth != 24 || BitsPerPixel(setup, 24) != 32 ||
        setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || !visual ||
        visual->red_mask != 0xFF0000u || visual->green_mask != 0xFF00u ||
        visual->blue_mask != 0xFFu)
        problem_ = "the screen is not 24-bit RGB in 32-bit pixels";
}

uint32_t XClient::Atom(const char *name) const
{
    // The 0 (only_if_exists) makes the server create a missing atom, so the number is right even
    // if the program or window manager first uses the name later.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

QByteArray XClient::Property(uint32_t window, uint32_t property, uint32_t type) const
{
    // The length limit is in 32-bit units, but the value length in the reply is in bytes.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, property, type, 0, kMaxPropertyLength), nullptr));
    // A missing property has type None, and one of another type comes without its data; both give
    // an empty array, just as an empty property does.
    if (!reply || reply->type != type)
        return {};
    return {static_cast<const char *>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get())};
}

std::vector<uint32_t> XClient::Cardinals(uint32_t window, uint32_t property, uint32_t type) const
{
    const QByteArray value = Property(window, property, type);
    // Trailing bytes that do not fill a unit are dropped: 10 bytes give 2 numbers.
    std::vector<uint32_t> cardinals(size_t(value.size()) / sizeof(uint32_t));
    std::memcpy(cardinals.data(), value.constData(), cardinals.size() * sizeof(uint32_t));
    return cardinals;
}

QString XClient::Title(uint32_t window) const
{
    // The UTF-8 title is preferred, as the older WM_NAME read here is limited to Latin-1.
    const QString title = QString::fromUtf8(Property(window, netWmName_, utf8String_));
    return title.isEmpty()
               ? QString::fromLatin1(Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
               : title;
}

bool XClient::IsViewable(uint32_t window) const
{
    const Reply<xcb_get_window_attributes_reply_t> attributes = Attributes(connection_, window);
    // Viewable means that the window and all its ancestors are mapped, so a mapped client inside
    // an unmapped frame does not count.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<uint32_t> XClient::Children(uint32_t window) const
{
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // Copied, because the array lies inside the reply, which is freed on return. The server lists
    // children from the bottom of the stack to the top.
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// On the screen, whatever the window's parent.
QRect XClient::Geometry(uint32_t window) const
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // The geometry reply gives a position relative to the parent, which may be a frame, so the
    // window's own origin is translated to the root instead: a client at (1, 20) in a borderless
    // frame at (100, 50) stands at (101, 70).
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

bool XClient::HasProperty(uint32_t window, uint32_t property) const
{
    // Asks for zero bytes of any type: the reply still names the type of an existing property, and
    // no data is transferred.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 0),
        nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

// A window manager marks the clients it frames with WM_STATE; the frame is
// the top-level window holding one.
uint32_t XClient::ClientOf(uint32_t window, int depth) const
{
    // The window itself is tested before its descendants, depth first; depth is the number of
    // levels below it still to search, and 0 as the result means no client.
    if (HasProperty(window, wmState_))
        return window;
    if (depth == 0)
        return 0;
    for (uint32_t child : Children(window))
        if (const uint32_t client = ClientOf(child, depth - 1))
            return client;
    return 0;
}

std::vector<TopLevelWindow> XClient::ViewableWindows() const
{
    std::vector<TopLevelWindow> windows;
    for (uint32_t topLevel : Children(root_)) {
        const Reply<xcb_get_window_attributes_reply_t> attributes =
            Attributes(connection_, topLevel);
        // Override-redirect windows, such as menus and tooltips, bypass the window manager and are
        // left out.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->override_redirect)
            continue;
        // Without a window manager nothing carries WM_STATE, so the top-level window counts as its
        // own client and both rectangles are the same.
        const uint32_t framed = ClientOf(topLevel, 3);
        const uint32_t client = framed ? framed : topLevel;
        windows.push_back({client, Title(client), Geometry(client), Geometry(topLevel)});
    }
    return windows;
}

bool XClient::WindowManagerRuns() const
{
    // Shows that a window manager has announced itself, not yet that it handles events;
    // SyncWithWindowManager tests that.
    return HasProperty(root_, netSupportingWmCheck_);
}

uint32_t XClient::TransientFor(uint32_t window) const
{
    const std::vector<uint32_t> owner =
        Cardinals(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return owner.empty() ? 0 : owner[0];
}

bool XClient::AsksForNoMinimiseOrMaximise(uint32_t window) const
{
    // flags, functions, decorations, ...: the functions count when flag 1 is
    // set; 1 would mean all functions but the listed ones, 8 minimise, 16
    // maximise.
    const std::vector<uint32_t> hints = Cardinals(window, motifWmHints_, motifWmHints_);
    if (hints.size() < 3 || !(hints[0] & 1u))
        return false;
    const uint32_t functions = hints[1];
    // Bit 1 inverts the list: 25 (1 + 8 + 16) takes both functions away, 36 (4 + 32) does not
    // grant either, and both give true; 44 (4 + 8 + 32) grants minimising and gives false.
    const bool minimise = (functions & 1u) ? !(functions & 8u) : (functions & 8u);
    const bool maximise = (functions & 1u) ? !(functions & 16u) : (functions & 16u);
    return !minimise && !maximise;
}

// Two strings, each ended by a null byte.
QStringList XClient::WindowClass(uint32_t window) const
{
    QStringList names =
        QString::fromLatin1(Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)).split(u'\0');
    // The null byte that ends the last string leaves an empty piece after the split, and a missing
    // property is one empty piece, so it gives an empty list.
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

// Images one after another, each its width, its height and its pixels.
std::vector<QSize> XClient::IconSizes(uint32_t window) const
{
    const std::vector<uint32_t> cardinals = Cardinals(window, netWmIcon_, XCB_ATOM_CARDINAL);
    std::vector<QSize> sizes;
    for (size_t k = 0; k + 2 <= cardinals.size();) {
        const uint32_t width = cardinals[k], height = cardinals[k + 1];
        sizes.emplace_back(int(width), int(height));
        // Widened before multiplying so that the product does not wrap at 32 bits. After a 16 x 16
        // icon at 0 the next starts at 2 + 256 = 258; even an icon of size 0 moves k on by 2, so
        // the loop ends.
        k += 2 + size_t(width) * height;
    }
    return sizes;
}

// To the window manager, which listens on the root window.
void XClient::RequestMinimise(uint32_t window) const
{
    constexpr uint32_t kIconicState = 3;
    // The message is sent to the root but names the window to minimise. The call does not wait for
    // the result.
    SendMessage(root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                window, wmChangeState_, {kIconicState, 0, 0});
}

uint32_t XClient::InputFocus() const
{
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // The focus may also be the special values None (0) or PointerRoot (1), which are no windows.
    return reply ? reply->focus : XCB_NONE;
}

QImage XClient::Grab(const QRect &area) const
{
    // Reading from the root gives what is visible there, other clients' windows included. The
    // server refuses an area that reaches beyond the screen, which gives a null image.
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(area.x()),
                      int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr));
    // Four bytes for each pixel and no padding between rows, which the index y * width + x below
    // relies on: 10 x 5 pixels are 200 bytes.
    if (!reply || xcb_get_image_data_length(reply.get()) != 4 * area.width() * area.height())
        return {};
    QImage image(area.size(), QImage::Format_RGB32);
    const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(reply.get()));
    for (int y = 0; y < area.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            row[x] = 0xFF000000u | (pixels[y * area.width() + x] & 0xFFFFFFu);
    }
    return image;
}

std::optional<QRgb> XClient::Pixel(QPoint screenPoint) const
{
    const QImage pixel = Grab(QRect(screenPoint, QSize(1, 1)));
    if (pixel.isNull())
        return std::nullopt;
    return pixel.pixel(0, 0);
}

bool XClient::SetResources(const QByteArray &resources) const
{
    const xcb_void_cookie_t cookie = xcb_change_property_checked(
        connection_, XCB_PROP_MODE_REPLACE, root_, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
        uint32_t(resources.size()), resources.constData());
    // The check waits until the server has handled the request, so on true the resources are in
    // place for programs started afterwards.
    return Reply<xcb_generic_error_t>(xcb_request_check(connection_, cookie)) == nullptr;
}

void XClient::SendMessage(uint32_t destination, uint32_t eventMask, uint32_t window, uint32_t type,
                          const std::array<uint32_t, 3> &data) const
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // With an empty event mask the server delivers the event to the client that created the
    // destination window, otherwise to the clients that selected one of the events in the mask
    // there.
    xcb_send_event(connection_, 0, destination, eventMask, reinterpret_cast<const char *>(&event));
    xcb_flush(connection_);
}

// A WM_PROTOCOLS message, as a window manager would send it.
void XClient::SendProtocol(uint32_t window, uint32_t protocol, uint32_t second,
                           uint32_t third) const
{
    SendMessage(window, XCB_EVENT_MASK_NO_EVENT, window, wmProtocols_, {protocol, second, third});
}

void XClient::RequestClose(uint32_t window) const
{
    // Only a request: the program may ask the user first or stay open, and this does not wait for
    // it.
    SendProtocol(window, wmDeleteWindow_, XCB_CURRENT_TIME, 0);
}

bool XClient::Ping(uint32_t window, std::chrono::milliseconds timeout)
{
    // A new token for each call keeps a late answer to an earlier ping from counting for this one.
    const uint32_t token = ++pingToken_;
    // The token stands in for the time stamp, to tell answers apart.
    SendProtocol(window, netWmPing_, token, window);
    return WaitUntil(
        [&] {
            TakeEvents();
            return pingAnswers_.count({window, token}) > 0;
        },
        timeout);
}

bool XClient::SyncWithWindowManager(std::chrono::milliseconds timeout)
{
    // Notices that have already arrived are counted first, so that they do not pass for the answer
    // to the request below.
    TakeEvents();
    const int before = frameExtentsSet_;
    SendMessage(root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                syncWindow_, netRequestFrameExtents_, {0, 0, 0});
    return WaitUntil(
        [&] {
            TakeEvents();
            return frameExtentsSet_ > before;
        },
        timeout);
}

// Needed for a client inside a frame, as the selection on the root covers only the root's direct
// children. Call it before the action that may unmap the window.
void XClient::WatchUnmapping(uint32_t window) const
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

bool XClient::WasUnmapped(uint32_t window)
{
    TakeEvents();
    // Stays true once the window has been unmapped, even if it is mapped again.
    return unmapped_.count(window) != 0;
}

void XClient::TakeEvents()
{
    // Takes what has arrived without blocking. All waits share this one queue, so each event is
    // filed by its kind whoever is waiting; otherwise a ping would swallow an unmapping that
    // WasUnmapped asks for later.
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
        // The top bit marks events sent by another client, as ping answers are: 161 becomes 33,
        // XCB_CLIENT_MESSAGE.
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notice = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            frameExtentsSet_ += notice->window == syncWindow_ && notice->atom == netFrameExtents_;
        } else if (type == XCB_UNMAP_NOTIFY) {
            unmapped_.insert(
                reinterpret_cast<const xcb_unmap_notify_event_t *>(event.get())->window);
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
            // An answer is the ping sent back with its window field changed to the root, so the
            // pinged window is read from data word 2 and the token from word 1. Other messages to
            // the root, RequestMinimise's own among them, are passed over.
            if (message->type == wmProtocols_ && message->data.data32[0] == netWmPing_)
                pingAnswers_.insert({message->data.data32[2], message->data.data32[1]});
        }
    }
}
