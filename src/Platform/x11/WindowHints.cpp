#include "x11/WindowHints.h"

#include "x11/X11Connection.h"

#include <QWidget>
#include <vector>

namespace Platform::WindowHints {

namespace {
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t kNetWmStateAdd = 1;

void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
                std::uint32_t d2)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = 1; // source indication: an application
    xcb_send_event(c, 0, X11::rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}
} // namespace

void floatOnAllDesktops(QWidget* window)
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t desktop = X11::atom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t state = X11::atom(c, "_NET_WM_STATE");
    const xcb_atom_t wanted[] = {X11::atom(c, "_NET_WM_STATE_STICKY"), X11::atom(c, "_NET_WM_STATE_ABOVE"),
                                 X11::atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), X11::atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    // Unmapped: the window manager reads the properties when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    // Mapped: it wants client messages instead.
    if (window->isVisible()) {
        sendToRoot(c, id, desktop, kAllDesktops, 0, 0);
        sendToRoot(c, id, state, kNetWmStateAdd, wanted[0], wanted[1]);
        sendToRoot(c, id, state, kNetWmStateAdd, wanted[2], wanted[3]);
    } else {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 4, wanted);
    }
    xcb_flush(c);
}

} // namespace Platform::WindowHints
