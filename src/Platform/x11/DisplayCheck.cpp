#include "x11/DisplayCheck.h"

#include "session/SessionKind.h"

#include <xcb/xcb.h>

namespace Platform {

QString displayProblem()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("wayland")) {
        if (SessionKind::waylandDisplayReachable())
            return {};
        return QStringLiteral("cannot connect to the Wayland compositor \"%1\" (is it running, and is XDG_RUNTIME_DIR "
                              "this session's?)")
            .arg(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")));
    }
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {}; // someone chose another Qt platform on purpose (tests use offscreen)
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no X11 display: DISPLAY is not set. Lumzo runs inside an X11 desktop session.");
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.constData(), &screen);
    const int error = xcb_connection_has_error(c);
    xcb_disconnect(c);
    if (error)
        return QStringLiteral("cannot open the X11 display \"%1\" (is the X server running, and may this user use it?)")
            .arg(QString::fromLocal8Bit(display));
    return {};
}

} // namespace Platform
