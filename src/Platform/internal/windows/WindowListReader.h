#pragma once

// Private to the platform layer: the window list read over any xcb connection (Qt's in the
// program, a private server's in the tests). Three round trips the first time (atoms, root,
// windows), two after that: every per-window request is sent before any reply is read.

#include "windows/WindowProperties.h"

#include <xcb/xcb.h>

#include <vector>

namespace Platform::WindowListReader {

// All atoms the list needs, interned in one round trip.
WindowProperties::Atoms internAtoms(xcb_connection_t* c);

// On-screen client windows, front-most first, frames in root pixels. Without a window manager
// that keeps _NET_CLIENT_LIST_STACKING, the mapped children of the root stand in for it.
std::vector<WindowProperties::DescribedWindow> read(xcb_connection_t* c, xcb_window_t root,
                                                    const WindowProperties::Atoms& atoms);

} // namespace Platform::WindowListReader
