/*
 * Picks the window under a point from a front-to-back list, and mirrors points and rectangles
 * vertically between the two global spaces.
 */
#include "windows/WindowHit.h"

namespace QuilmoCore::WindowHit {

std::optional<std::uint32_t> topmost(Point p, const WindowList& windows, std::int32_t ignoringPID)
{
    for (const WindowInfo& w : windows) {
        if (w.layer != 0 || w.ownerPID == ignoringPID)
            continue;
        if (w.frame.contains(p))
            return w.id;
    }
    return std::nullopt;
}

Point topLeft(Point p, double h)
{
    return {p.x, h - p.y};
}

Rect globalRect(const Rect& r, double h)
{
    const Rect s = r.standardized();
    // With h 1000, a frame from y 100 to 300 starts at 700.
    return {s.minX(), h - s.maxY(), s.width(), s.height()};
}

} // namespace QuilmoCore::WindowHit
