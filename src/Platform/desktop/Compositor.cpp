#include "desktop/Compositor.h"

#include "x11/X11Connection.h"

namespace Platform::Compositor {

bool running()
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c)
        return false;
    // Qt's xcb connection shows its widgets on the first root; its compositor selection is _S0.
    const xcb_atom_t selection = X11::atom(c, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    X11::Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

} // namespace Platform::Compositor
