#pragma once

// Reading the window properties that other programs set, and the per-window decisions of the
// window list. Pure (no X connection), so malformed values can be tested with tables.
//
// Usage (platform layer only): fill WindowFacts from the replies of one window and call
// describe(); an absent answer means the window is left out of the list.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Platform::WindowProperties {

// One property as the server returned it. present is false when it is not set at all.
struct Property {
    bool present = false;
    std::uint32_t type = 0;
    std::uint8_t format = 0;
    QByteArray bytes;
};

// The atoms the decisions need (values of the connection they were interned on).
struct Atoms {
    std::uint32_t cardinal = 6; // predefined
    std::uint32_t window = 33;  // predefined
    std::uint32_t string = 31;  // predefined
    std::uint32_t atom = 4;     // predefined
    std::uint32_t wmName = 39;  // predefined
    std::uint32_t utf8String = 0;
    std::uint32_t compoundText = 0;
    std::uint32_t netClientListStacking = 0;
    std::uint32_t netCurrentDesktop = 0;
    std::uint32_t netFrameExtents = 0;
    std::uint32_t gtkFrameExtents = 0;
    std::uint32_t netWmState = 0;
    std::uint32_t netWmStateHidden = 0;
    std::uint32_t netWmStateSticky = 0;
    std::uint32_t netWmDesktop = 0;
    std::uint32_t netWmWindowType = 0;
    std::uint32_t typeDesktop = 0;
    std::uint32_t typeDock = 0;
    std::uint32_t typeToolbar = 0;
    std::uint32_t typeMenu = 0;
    std::uint32_t typeUtility = 0;
    std::uint32_t typeSplash = 0;
    std::uint32_t typeDialog = 0;
    std::uint32_t typeDropdownMenu = 0;
    std::uint32_t typePopupMenu = 0;
    std::uint32_t typeTooltip = 0;
    std::uint32_t typeNotification = 0;
    std::uint32_t typeCombo = 0;
    std::uint32_t typeDnd = 0;
    std::uint32_t typeNormal = 0;
    std::uint32_t netWmPid = 0;
    std::uint32_t netWmName = 0;
    std::uint32_t netWmVisibleName = 0;
};

// Layers given to window types: 0 is an ordinary application window.
namespace Layer {
constexpr std::ptrdiff_t ordinary = 0;
constexpr std::ptrdiff_t dock = 20;
constexpr std::ptrdiff_t notification = 25;
constexpr std::ptrdiff_t popupMenu = 101;
constexpr std::ptrdiff_t tooltip = 102;
constexpr std::ptrdiff_t dragAndDrop = 500;
} // namespace Layer

struct Extents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const Extents&, const Extents&) = default;
};

// The 32-bit values of a property of the given type and format 32, at most maxCount of them;
// empty when the type or format is wrong. A trailing partial value is ignored.
std::vector<std::uint32_t> values32(const Property& p, std::uint32_t type, std::size_t maxCount);
std::optional<std::uint32_t> cardinal(const Property& p, const Atoms& atoms);
// Left, right, top, bottom; absent when malformed (wrong type, short, or beyond X coordinates).
std::optional<Extents> extents(const Property& p, const Atoms& atoms);
// A readable name from one of the name properties; empty when it cannot be read.
QString text(const Property& p, const Atoms& atoms);
// _NET_WM_NAME, else _NET_WM_VISIBLE_NAME, else WM_NAME; control characters removed, length capped.
QString windowName(const Property& netName, const Property& visibleName, const Property& wmName, const Atoms& atoms);
// The layer of the first known type in the list; absent for the desktop, which is never listed.
std::optional<std::ptrdiff_t> layerFor(const Property& windowType, const Atoms& atoms);
// The visible frame: the client's outer rectangle grown by the window manager's decorations and
// shrunk by client-side shadows (ignored when they would leave nothing).
QRect frame(const QRect& clientOuter, const std::optional<Extents>& decorations, const std::optional<Extents>& shadows);

// Everything read about one client window.
struct WindowFacts {
    std::uint32_t id = 0;
    QRect clientOuter; // root pixels, border included
    bool viewable = false;
    Property frameExtents;
    Property gtkFrameExtents;
    Property state;
    Property desktop;
    Property windowType;
    Property pid;
    Property netName;
    Property visibleName;
    Property wmName;
};

struct DescribedWindow {
    std::uint32_t id = 0;
    QRect frame;          // root pixels
    std::int32_t pid = 0; // 0 when unknown
    std::ptrdiff_t layer = 0;
    QString name;
    friend bool operator==(const DescribedWindow&, const DescribedWindow&) = default;
};

// Absent for a window that is unmapped, minimised, on another desktop, the desktop itself, or
// empty. currentDesktop is the root's _NET_CURRENT_DESKTOP when known.
std::optional<DescribedWindow> describe(const WindowFacts& facts, const Atoms& atoms,
                                        std::optional<std::uint32_t> currentDesktop);

} // namespace Platform::WindowProperties
