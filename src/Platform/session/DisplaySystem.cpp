/*
 * Chooses the session kind from three strings, the forced name first; X11 is the fallback when
 * nothing indicates Wayland.
 */
#include "session/DisplaySystem.h"

#include <QtGlobal>

namespace Platform::DisplaySystem {

Kind of(const QString& forced, const QString& sessionType, const QString& waylandDisplay)
{
    const QString name = forced.trimmed().toLower();
    if (name == QLatin1String("x11"))
        return Kind::X11;
    if (name == QLatin1String("portal"))
        return Kind::Wayland;
    // Either sign is enough: a non-empty WAYLAND_DISPLAY gives Wayland even if the session type
    // says x11.
    if (sessionType.trimmed().compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 || !waylandDisplay.isEmpty())
        return Kind::Wayland;
    return Kind::X11;
}

Kind current()
{
    return of(qEnvironmentVariable("LUMZO_BACKEND"), qEnvironmentVariable("XDG_SESSION_TYPE"),
              qEnvironmentVariable("WAYLAND_DISPLAY"));
}

} // namespace Platform::DisplaySystem
