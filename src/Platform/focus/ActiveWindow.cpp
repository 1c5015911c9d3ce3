/*
 * Reads and changes the desktop's active window on the connection that X11::qtConnection returns.
 * Both queries go through cardinalProperty, which turns a missing or malformed property into an
 * absent value, and activate only sends a request that the window manager carries out. Without a
 * connection the functions answer 0 or false, or do nothing.
 */
#include "focus/ActiveWindow.h"

#include "x11/X11Connection.h"

#include <QCoreApplication>

namespace Platform::ActiveWindow {

namespace {
std::optional<std::uint32_t> cardinalProperty(xcb_connection_t* c, xcb_window_t w, const char* name, xcb_atom_t type)
{
    const xcb_atom_t prop = X11::atom(c, name);
    // A length of 1 counts 32-bit units, so at most the first four bytes of the property are
    // fetched.
    const auto cookie = xcb_get_property(c, 0, w, prop, type, 0, 1);
    X11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    // Outside input: check type, format and length before reading.
    if (!reply || reply->type != type || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}
} // namespace

std::uint32_t current()
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c)
        return 0;
    return cardinalProperty(c, X11::rootWindow(c), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW).value_or(0);
}

void activate(std::uint32_t window)
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c || window == 0)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = X11::atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // source indication: pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = 0;
    // The message names the target window but goes to the root: with these two masks it reaches
    // the window manager, which listens there.
    xcb_send_event(c, 0, X11::rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

bool isOwnWindow(std::uint32_t window)
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c || window == 0)
        return false;
    const auto pid = cardinalProperty(c, window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    // A window that carries no process id counts as not ours.
    return pid && *pid == static_cast<std::uint32_t>(QCoreApplication::applicationPid());
}

} // namespace Platform::ActiveWindow
