/*
 * Answers questions about the session from environment variables and, in one case, by trying the
 * display's socket. The overloads with parameters hold the rules and read no environment; those
 * without fetch the variables and pass them on, so portalsServe() falls back on what wayland()
 * reports.
 */
#include "session/SessionKind.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform::SessionKind {

bool wayland(const QByteArray& sessionType, const QByteArray& waylandDisplay)
{
    return sessionType.trimmed().toLower() == "wayland" || !waylandDisplay.trimmed().isEmpty();
}

bool wayland()
{
    return wayland(qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"));
}

bool portalsServe(const QString& forced, bool waylandSession)
{
    const QString name = forced.trimmed().toLower();
    if (name == QLatin1String("portal"))
        return true;
    if (name == QLatin1String("x11"))
        return false;
    return waylandSession;
}

bool portalsServe()
{
    return portalsServe(qEnvironmentVariable("LUMZO_BACKEND"), wayland());
}

bool waylandDisplayReachable()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    // libwayland assumes the same name when the variable is unset, so the probe tries the socket a
    // client would use.
    if (name.isEmpty())
        name = "wayland-0";
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= keeps a byte for the terminating NUL, which the zeroed address already holds: with a
    // 108-byte sun_path the longest accepted path is 107 bytes.
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reached;
}

bool qtOnWayland()
{
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace Platform::SessionKind
