#pragma once

// Which desktop services serve this session: the X server's own, or the desktop portals of a
// Wayland session (whatever platform Qt itself runs on, XWayland included). Read once from the
// environment; LUMZO_BACKEND=x11|portal forces one.

#include <QString>

namespace Platform::DisplaySystem {

enum class Kind { X11, Wayland };

// The running session's.
Kind current();
// The rule, on given values: `forced` is LUMZO_BACKEND ("x11" or "portal" force; anything else
// is ignored here, the capture backends refuse it), then XDG_SESSION_TYPE=wayland or a
// WAYLAND_DISPLAY.
Kind of(const QString& forced, const QString& sessionType, const QString& waylandDisplay);

} // namespace Platform::DisplaySystem
