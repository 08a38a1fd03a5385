#pragma once
// What a desktop shell reads from a top-level window to match it with its
// desktop entry and to show its icon: WM_CLASS and _NET_WM_ICON.

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

class DesktopProperties
{
public:
    explicit DesktopProperties(const QString &display);
    ~DesktopProperties();

    DesktopProperties(const DesktopProperties &) = delete;
    DesktopProperties &operator=(const DesktopProperties &) = delete;

    bool Connected() const;
    // Instance and class name; empty when the window has no WM_CLASS.
    QStringList WindowClass(uint32_t window) const;
    // The sizes of the images in _NET_WM_ICON, in their order there.
    std::vector<QSize> IconSizes(uint32_t window) const;

private:
    std::vector<char> Property(uint32_t window, uint32_t property, uint32_t type) const;

    xcb_connection_t *connection_ = nullptr;
    uint32_t netWmIcon_ = 0;
};
