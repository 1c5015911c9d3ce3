#pragma once

// Private to the platform layer: the X connection that Qt's xcb plugin opened.
#include <xcb/xcb.h>

#include <memory>

namespace Platform::X11 {

// Qt's own connection, or null when Qt does not run on xcb (offscreen tests, Wayland).
xcb_connection_t* qtConnection();
xcb_window_t rootWindow(xcb_connection_t* c);
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// RAII for replies that xcb allocates with malloc.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace Platform::X11
