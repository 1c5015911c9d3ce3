/*
 * Maps global rectangles into a display's local points and cuts a selection to the display before
 * mapping it.
 */
#include "geometry/ScreenGeometry.h"

namespace QuilmoCore {

Rect ScreenGeometry::toDisplayLocal(const Rect& global) const
{
    const Rect r = global.standardized();
    // Flips y by measuring down from the frame's top edge: with frame.maxY() 900, a rectangle
    // whose maxY() is 800 gets y 100.
    return Rect(r.minX() - frame.minX(), frame.maxY() - r.maxY(), r.width(), r.height());
}

std::optional<Rect> areaOnScreen(const ScreenGeometry& screen, const Rect& area)
{
    const Rect inside = area.standardized().intersected(screen.frame.standardized());
    if (inside.isNull() || inside.width() < minimumAreaSide || inside.height() < minimumAreaSide)
        return std::nullopt;
    return screen.toDisplayLocal(inside);
}

} // namespace QuilmoCore
