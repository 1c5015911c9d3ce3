/*
 * Maps global rectangles into one display's local space, without clipping them to it.
 */
#include "recording/ScreenGeometry.h"

namespace QuilmoCore {

Rect ScreenGeometry::toDisplayLocal(const Rect& global) const
{
    const Rect r = global.standardized();
    // The top edge becomes the local y: a frame maxY of 900 and a rectangle maxY of 700 give 200.
    return Rect(r.minX() - frame.minX(), frame.maxY() - r.maxY(), r.width(), r.height());
}

} // namespace QuilmoCore
