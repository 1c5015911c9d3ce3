#include "capture/CapturePixels.h"

#include "geometry/ScreenGeometry.h"

#include <cmath>
#include <limits>

namespace Quilmo::CapturePixels {

using QuilmoCore::Point;
using QuilmoCore::Rect;

int side(double points, double scale)
{
    const double product = points * scale;
    // A product that is not a sensible pixel count (NaN, negative, huge) gives the smallest image.
    if (!(product >= 3) || product > double(std::numeric_limits<int>::max()))
        return 2;
    return static_cast<int>(std::trunc(product));
}

QSize imageSize(QuilmoCore::Size points, double scale)
{
    return {side(points.width, scale), side(points.height, scale)};
}

Rect dragRect(Point start, Point current)
{
    return Rect(std::min(current.x, start.x), std::min(current.y, start.y), std::abs(current.x - start.x),
                std::abs(current.y - start.y));
}

QRect nativeRect(const Platform::ScreenInfo& screen, const Rect& local)
{
    const Rect r = local.standardized();
    const QPoint origin = screen.nativeGeometry.topLeft();
    const int x = origin.x() + static_cast<int>(std::floor(r.minX() * screen.scale));
    const int y = origin.y() + static_cast<int>(std::floor(r.minY() * screen.scale));
    return QRect(QPoint(x, y), imageSize(r.size, screen.scale));
}

std::optional<Rect> areaSource(const Platform::ScreenInfo& screen, const Rect& area)
{
    // The same cut as an area recording's, so both take the same part of a selection.
    return QuilmoCore::areaOnScreen(QuilmoCore::ScreenGeometry{screen.frame, screen.scale}, area);
}

const Platform::ScreenInfo* screenForPointer(const std::vector<Platform::ScreenInfo>& screens, Point pointer)
{
    if (const Platform::ScreenInfo* s = Platform::Screens::screenContaining(screens, pointer))
        return s;
    return screens.empty() ? nullptr : &screens.front();
}

} // namespace Quilmo::CapturePixels
