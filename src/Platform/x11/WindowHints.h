#pragma once

#include <QtGlobal>

class QWidget;

namespace Platform::WindowHints {

// Puts a top-level window on every virtual desktop (_NET_WM_DESKTOP 0xFFFFFFFF and
// _NET_WM_STATE_STICKY), above others and out of the taskbar and pager. Works before and after
// the window is mapped; does nothing when not on X11.
void floatOnAllDesktops(QWidget* window);

} // namespace Platform::WindowHints
