#include "session/SessionKind.h"

namespace Platform::SessionKind {

bool wayland(const QProcessEnvironment& environment)
{
    const QString forced = environment.value(QStringLiteral("LUMZO_BACKEND")).trimmed().toLower();
    if (forced == QLatin1String("portal"))
        return true;
    if (forced == QLatin1String("x11"))
        return false;
    return environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                   .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

bool wayland()
{
    return wayland(QProcessEnvironment::systemEnvironment());
}

} // namespace Platform::SessionKind
