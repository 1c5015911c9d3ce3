#include "desktop/ClickThrough.h"

#include "session/SessionKind.h"
#include "x11/X11Connection.h"

#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <xcb/shape.h>
#include <xcb/xfixes.h>

namespace Platform::ClickThrough {

void apply(QWidget* topLevel)
{
    // Qt's wayland platform does not turn Qt::WindowTransparentForInput into an input region; a
    // window mask does, and on Wayland it shapes input only, never what is drawn. A region
    // outside the window leaves it none. (sway still takes a press over a floating window's
    // frame for itself, so there the click reaches no one.)
    if (SessionKind::qtOnWayland()) {
        if (topLevel && topLevel->windowHandle())
            topLevel->windowHandle()->setMask(QRegion(-1, -1, 1, 1));
        return;
    }
    xcb_connection_t* c = X11::qtConnection();
    if (!c || !topLevel)
        return;
    const auto window = static_cast<xcb_window_t>(topLevel->winId());
    // XFixes regions need the version handshake once per connection; repeated calls are cheap.
    X11::Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    if (!version)
        return;
    const xcb_xfixes_region_t empty = xcb_generate_id(c);
    xcb_xfixes_create_region(c, empty, 0, nullptr);
    xcb_xfixes_set_window_shape_region(c, window, XCB_SHAPE_SK_INPUT, 0, 0, empty);
    xcb_xfixes_destroy_region(c, empty);
    xcb_flush(c);
}

} // namespace Platform::ClickThrough
