/*
 * Reads window properties over an X connection of its own, by request and reply. Both public
 * readers go through Property, which hands back raw bytes, or nothing when the window lacks the
 * property or holds it in another type, and then decode them. The icon's atom is asked for once,
 * on connecting, since the server assigns its number, while WM_CLASS has a predefined one.
 */
#include "e2e/support/DesktopProperties.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

// xcb allocates replies with malloc and leaves them to the caller, so delete would be wrong here.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Enough for a 256 x 256 and a 48 x 48 icon with room to spare, in 32-bit units.
constexpr uint32_t kMaxPropertyLength = 1u << 20;

uint32_t InternAtom(xcb_connection_t *connection, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

} // namespace

DesktopProperties::DesktopProperties(const QString &display)
    : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr))
{
    if (Connected())
        netWmIcon_ = InternAtom(connection_, "_NET_WM_ICON");
}

DesktopProperties::~DesktopProperties()
{
    // Needed after a failed connect too: xcb_connect returns an object even then, never null.
    xcb_disconnect(connection_);
}

bool DesktopProperties::Connected() const
{
    return !xcb_connection_has_error(connection_);
}

std::vector<char> DesktopProperties::Property(uint32_t window, uint32_t property,
                                              uint32_t type) const
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, property, type, 0, kMaxPropertyLength), nullptr));
    if (!reply || reply->type != type)
        return {};
    const auto *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
    return {value, value + xcb_get_property_value_length(reply.get())};
}

// Two strings, each ended by a null byte.
QStringList DesktopProperties::WindowClass(uint32_t window) const
{
    const std::vector<char> value = Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    QStringList names = QString::fromLatin1(value.data(), qsizetype(value.size())).split('\0');
    // The closing null byte leaves an empty last part, and an empty property splits into one empty
    // part, so it ends as an empty list.
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

// Images one after another, each its width, its height and its pixels.
std::vector<QSize> DesktopProperties::IconSizes(uint32_t window) const
{
    const std::vector<char> value = Property(window, netWmIcon_, XCB_ATOM_CARDINAL);
    std::vector<uint32_t> cardinals(value.size() / sizeof(uint32_t));
    std::memcpy(cardinals.data(), value.data(), cardinals.size() * sizeof(uint32_t));
    std::vector<QSize> sizes;
    for (size_t k = 0; k + 2 <= cardinals.size();) {
        const uint32_t width = cardinals[k], height = cardinals[k + 1];
        sizes.emplace_back(int(width), int(height));
        // Steps over width, height and pixels: a 48 x 48 icon takes 2 + 2304 = 2306 cardinals.
        k += 2 + size_t(width) * height;
    }
    return sizes;
}
