/*
 * Builds the monitor list from Qt's screens and converts between Qt's y-down space and the y-up
 * global space. The conversions are plain arithmetic on the primary's rectangle, so both
 * directions must be given the same one to cancel out. list() and pointerLocation() fetch it
 * afresh on each call.
 */
#include "screens/Screens.h"

#include "session/SessionKind.h"
#include "x11/Compositor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace Platform::Screens {

using QuilmoCore::Point;
using QuilmoCore::Rect;

std::uint32_t displayIdForName(const QString& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        // char may be signed; without the cast a non-ASCII byte would be sign-extended and disturb
        // the upper bits of the hash.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

QRectF primaryQtGeometry()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no screen the rectangle is empty at (0, 0), so conversions merely flip the sign of y.
    return primary ? QRectF(primary->geometry()) : QRectF();
}

Point toGlobal(QPointF qt, const QRectF& p)
{
    // On a 1920x1080 primary at (0, 0), Qt's (100, 200) becomes (100, 880).
    return {qt.x() - p.x(), p.y() + p.height() - qt.y()};
}

QPointF fromGlobal(Point g, const QRectF& p)
{
    return {g.x + p.x(), p.y() + p.height() - g.y};
}

Rect rectToGlobal(const QRectF& qt, const QRectF& p)
{
    // A global rectangle starts at its lower edge, so the height is added before flipping: y = 200
    // with height 100 gives 1080 - 300 = 780.
    return Rect(qt.x() - p.x(), p.y() + p.height() - (qt.y() + qt.height()), qt.width(), qt.height());
}

QRectF rectFromGlobal(const Rect& g, const QRectF& p)
{
    const Rect s = g.standardized();
    return QRectF(s.minX() + p.x(), p.y() + p.height() - s.maxY(), s.width(), s.height());
}

std::vector<ScreenInfo> list()
{
    std::vector<ScreenInfo> result;
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    // Callers take the front entry as the primary, so it is moved there.
    if (primary && screens.removeOne(primary))
        screens.prepend(primary);
    const QRectF p = primaryQtGeometry();
    for (QScreen* s : screens) {
        ScreenInfo info;
        // Qt owns the screen and deletes it when the monitor goes away, so a kept list can hold a
        // stale pointer.
        info.qscreen = s;
        info.name = s->name();
        info.scale = s->devicePixelRatio();
        info.displayId = displayIdForName(s->name());
        info.qtGeometry = s->geometry();
        info.frame = rectToGlobal(s->geometry(), p);
        info.visibleFrame = rectToGlobal(s->availableGeometry(), p);
        // Qt keeps a screen's native top-left as its logical origin and scales only the size.
        info.nativeGeometry = QRect(s->geometry().topLeft(), QSize(qRound(s->geometry().width() * info.scale),
                                                                   qRound(s->geometry().height() * info.scale)));
        result.push_back(info);
    }
    return result;
}

Point pointerLocation()
{
    return toGlobal(QPointF(QCursor::pos()), primaryQtGeometry());
}

// The result points into the given vector, which must outlive it.
const ScreenInfo* screenContaining(const std::vector<ScreenInfo>& screens, Point pt)
{
    for (const auto& s : screens)
        if (s.frame.contains(pt))
            return &s;
    return nullptr;
}

bool blendsWindows()
{
    // A Wayland compositor always composes.
    if (SessionKind::qtOnWayland())
        return true;
    return X11::compositorRunning();
}

} // namespace Platform::Screens
