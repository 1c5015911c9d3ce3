#pragma once

#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace Platform::WindowHints {

// Puts a top-level window on every virtual desktop (_NET_WM_DESKTOP 0xFFFFFFFF and
// _NET_WM_STATE_STICKY), above others and out of the taskbar and pager. Works before and after
// the window is mapped; does nothing when not on X11.
void floatOnAllDesktops(QWidget* window);

// What the window manager keeps of a window's place: its _NET_WM_STATE atoms and _NET_WM_DESKTOP.
// The manager drops both when the window is withdrawn, so a window hidden and shown again (our
// windows around a grab) would come back in the taskbar and on one desktop only.
struct Placement {
    std::vector<std::uint32_t> states;
    std::optional<std::uint32_t> desktop;
};
Placement placementOf(QWidget* window);
// Writes them back while the window is unmapped, for the manager to read when it maps it.
void restorePlacement(QWidget* window, const Placement& placement);

} // namespace Platform::WindowHints
