#pragma once

#include <QProcessEnvironment>

namespace Platform::SessionKind {

// Whether the desktop session is Wayland's, whatever platform Qt itself runs on (it may run
// through XWayland): XDG_SESSION_TYPE=wayland or WAYLAND_DISPLAY set. LUMZO_BACKEND=portal or
// x11 decides instead, for tests.
bool wayland(const QProcessEnvironment& environment);
bool wayland();

} // namespace Platform::SessionKind
