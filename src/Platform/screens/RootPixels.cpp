/*
 * Converts points by scaling only their offset within one screen, and rectangles by converting two
 * opposite corners. From root pixels each corner finds its own screen, while fromGlobal() uses the
 * screen it is given. The screen list must have the primary first, because its Qt corner and
 * height anchor the global results.
 */
#include "screens/RootPixels.h"

#include <cmath>
#include <limits>

namespace Platform::RootPixels {

namespace {
bool holds(const QRect& r, QPointF p)
{
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

double distanceSquared(const QRect& r, QPointF p)
{
    // Zero on an axis where the point lies within the rectangle's span, so only the overshoot
    // counts.
    const double dx = std::max({r.x() - p.x(), 0.0, p.x() - (r.x() + r.width())});
    const double dy = std::max({r.y() - p.y(), 0.0, p.y() - (r.y() + r.height())});
    return dx * dx + dy * dy;
}

double scaleOf(const ScreenInfo& s)
{
    return s.scale > 0 ? s.scale : 1.0;
}
} // namespace

// The result points into the caller's vector and is valid only as long as that is. Where screens
// overlap, as when mirrored, the earlier one wins.
const ScreenInfo* screenForPixel(QPointF p, const std::vector<ScreenInfo>& screens)
{
    const ScreenInfo* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const ScreenInfo& s : screens) {
        if (holds(s.nativeGeometry, p))
            return &s;
        const double d = distanceSquared(s.nativeGeometry, p);
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    return nearest;
}

QPointF toQt(QPointF p, const ScreenInfo& s)
{
    const QPointF origin = s.nativeGeometry.topLeft();
    // At scale 2 with both origins at (1920, 0), root pixel (2120, 100) becomes (2020, 50).
    return QPointF(s.qtGeometry.topLeft()) + (p - origin) / scaleOf(s);
}

QPointF fromQt(QPointF q, const ScreenInfo& s)
{
    const QPointF origin = s.qtGeometry.topLeft();
    return QPointF(s.nativeGeometry.topLeft()) + (q - origin) * scaleOf(s);
}

QuilmoCore::Rect toTopLeftGlobal(const QRect& r, const std::vector<ScreenInfo>& screens)
{
    if (screens.empty() || r.isEmpty())
        return QuilmoCore::Rect::null();
    const QPointF topLeft(r.x(), r.y());
    const QPointF bottomRight(r.x() + r.width(), r.y() + r.height());
    // The far corner is exclusive: it belongs to the screen of the last pixel inside.
    const QPointF lastPixel = bottomRight - QPointF(1, 1);
    const QPointF a = toQt(topLeft, *screenForPixel(topLeft, screens));
    // A rectangle ending at x = 1920, where the next screen begins, is looked up by pixel 1919 and
    // so keeps the left screen's scale.
    const QPointF b = toQt(bottomRight, *screenForPixel(lastPixel, screens));
    const QPointF primary = screens.front().qtGeometry.topLeft();
    return {a.x() - primary.x(), a.y() - primary.y(), b.x() - a.x(), b.y() - a.y()};
}

QuilmoCore::Rect toGlobal(const QRect& r, const std::vector<ScreenInfo>& screens)
{
    const QuilmoCore::Rect tl = toTopLeftGlobal(r, screens);
    if (tl.isNull())
        return tl;
    // With a primary 1080 high, a rectangle from y = 200 to 300 downwards gets its lower edge at
    // 1080 - 300 = 780.
    const double h = screens.front().qtGeometry.height();
    return {tl.minX(), h - tl.maxY(), tl.width(), tl.height()};
}

QRectF fromGlobal(const QuilmoCore::Rect& global, const ScreenInfo& screen, const QRectF& primaryQt)
{
    const QRectF qt = Screens::rectFromGlobal(global, primaryQt);
    // Both corners use this screen's scale, even where the rectangle reaches past its edge.
    const QPointF a = fromQt(qt.topLeft(), screen);
    const QPointF b = fromQt(qt.bottomRight(), screen);
    return QRectF(a, b);
}

} // namespace Platform::RootPixels
