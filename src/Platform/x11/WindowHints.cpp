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

Placement placementOf(QWidget* window)
{
    Placement placement;
    xcb_connection_t* c = X11::qtConnection();
    if (!c || !window || !window->internalWinId())
        return placement;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const auto stateCookie = xcb_get_property(c, 0, id, X11::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64);
    const auto desktopCookie = xcb_get_property(c, 0, id, X11::atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1);
    X11::Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(c, stateCookie, nullptr));
    if (state && state->format == 32 && state->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
        placement.states.assign(atoms, atoms + xcb_get_property_value_length(state.get()) / 4);
    }
    X11::Reply<xcb_get_property_reply_t> desktop(xcb_get_property_reply(c, desktopCookie, nullptr));
    if (desktop && desktop->format == 32 && desktop->type == XCB_ATOM_CARDINAL &&
        xcb_get_property_value_length(desktop.get()) >= 4)
        placement.desktop = *static_cast<const std::uint32_t*>(xcb_get_property_value(desktop.get()));
    return placement;
}

void restorePlacement(QWidget* window, const Placement& placement)
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c || !window || !window->internalWinId())
        return;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    // Qt merges its own states into the property when it maps the window, keeping these.
    if (!placement.states.empty())
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, X11::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(placement.states.size()), placement.states.data());
    if (placement.desktop)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, X11::atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                            &*placement.desktop);
    xcb_flush(c);
}

} // namespace Platform::WindowHints
