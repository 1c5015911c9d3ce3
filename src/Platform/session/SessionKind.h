#pragma once

// Which kind of graphical session we were started in, read from the environment the session
// gives its programs. Decides the capture backend and the key service once, at start-up,
// whatever platform Qt itself ends up on (XWayland included).
//
// Usage: `if (Platform::SessionKind::wayland()) ...`

#include <QByteArray>
#include <QString>

namespace Platform::SessionKind {

// XDG_SESSION_TYPE=wayland, or a Wayland display named in WAYLAND_DISPLAY.
bool wayland();
bool wayland(const QByteArray& sessionType, const QByteArray& waylandDisplay);

// Whether the desktop portals serve capture and recording: LUMZO_BACKEND=portal or x11 forces
// (tests), else a Wayland session. The same rule as the capture backend's choice.
bool portalsServe();
bool portalsServe(const QString& forced, bool waylandSession);

// Whether the compositor's socket named by WAYLAND_DISPLAY (relative to XDG_RUNTIME_DIR unless
// absolute) accepts a connection, checked before Qt would abort on a dead one.
bool waylandDisplayReachable();

// Qt runs on its Wayland platform.
bool qtOnWayland();

} // namespace Platform::SessionKind
