/*
 * Computes pin rectangles without keeping any state: each result depends on the arguments alone.
 * Starting and returning to natural size both shrink first and clamp second, because the clamp
 * needs the final size.
 */
#include "pins/PinGeometry.h"

#include <algorithm>

namespace QuilmoCore::PinGeometry {

namespace {
// The lower bound is applied last, so a pin larger than `visible` sits at its left and bottom edges.
Point keptInside(Point p, Size size, const Rect& visible)
{
    const double x = std::max(visible.minX(), std::min(visible.maxX() - size.width, p.x));
    const double y = std::max(visible.minY(), std::min(visible.maxY() - size.height, p.y));
    return {x, y};
}

Size fitted(Size natural, const Rect& visible, double fraction)
{
    // Written as a negation so that NaN is turned away along with zero and negative sides, before
    // the divisions below.
    if (!(natural.width > 0 && natural.height > 0))
        return natural;
    // The 1.0 keeps a small pin from being enlarged. A 2000 by 1000 pin in a 1000 by 800 area at
    // fraction 0.7 gets min(0.35, 1, 0.56), so it becomes 700 by 350.
    const double f =
        std::min({visible.width() * fraction / natural.width, 1.0, visible.height() * fraction / natural.height});
    return {natural.width * f, natural.height * f};
}
} // namespace

Size naturalSize(Size pixels, double scale)
{
    const double s = std::max(1.0, scale);
    return {pixels.width / s, pixels.height / s};
}

Rect startFrame(Size natural, const Rect& visible, int index)
{
    const Size size = fitted(natural, visible, maxStartFraction);
    // Each open pin shifts the next one right and down: index 3 gives 72 points, and index 8
    // starts again at 0.
    const double d = (index % cascadeLength) * cascadeStep;
    const Point p{visible.midX() - size.width * 0.5 + d, visible.midY() - 0.5 * size.height - d};
    return {keptInside(p, size, visible), size};
}

Rect zoomed(const Rect& frame, double factor, Point anchor, Size natural)
{
    const double w = natural.width;
    const double h = natural.height;
    if (!(w > 0 && h > 0 && frame.width() > 0 && frame.height() > 0 && factor > 0))
        return frame;
    const double current = frame.width() / w;
    // Both bounds stretch to include the current zoom, so a pin already outside the limits does
    // not jump when zoomed. For a 4000 by 1000 pin the side limit gives 2, which wins over
    // maxZoom.
    const double upper = std::max(current, std::min(maxZoom, maxSide / std::max(w, h)));
    const double lower = std::min(current, minSide / std::min(w, h));
    const double zoom = std::min(upper, std::max(lower, current * factor));
    const double newWidth = w * zoom;
    const double newHeight = h * zoom;
    // An anchor a quarter of the way across the old width is a quarter of the way across the new
    // one.
    const double x = anchor.x - (anchor.x - frame.minX()) / frame.width() * newWidth;
    const double y = anchor.y - (anchor.y - frame.minY()) / frame.height() * newHeight;
    return {x, y, newWidth, newHeight};
}

Rect actualSize(const Rect& frame, Size natural, const Rect& visible)
{
    const Size size = fitted(natural, visible, 1.0);
    const Point p{frame.midX() - 0.5 * size.width, frame.midY() - 0.5 * size.height};
    return {keptInside(p, size, visible), size};
}

} // namespace QuilmoCore::PinGeometry
