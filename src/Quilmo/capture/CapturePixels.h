#pragma once

#include "geometry/Geometry.h"
#include "screens/Screens.h"

#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

// The arithmetic of still captures: which screen, which rectangle, how many pixels.
namespace Quilmo::CapturePixels {

// One side of a still image: points times pixels per point, truncated toward zero, and never
// under 2 pixels.
int side(double points, double scale);
QSize imageSize(QuilmoCore::Size points, double scale);

// The rectangle spanned by a drag from `start` to `current`.
QuilmoCore::Rect dragRect(QuilmoCore::Point start, QuilmoCore::Point current);

// Display-local points (origin at the screen's top-left, y down) to X root pixels of that
// screen: its native origin plus the offset times its scale. The size follows `side`.
QRect nativeRect(const Platform::ScreenInfo& screen, const QuilmoCore::Rect& displayLocal);

// The display-local source rectangle of an area, or nothing when the area cannot be captured.
std::optional<QuilmoCore::Rect> areaSource(const Platform::ScreenInfo& screen, const QuilmoCore::Rect& area);

// The screen a whole-screen capture takes: the first that holds the pointer (half-open), else
// the main screen (the first of the list), else none.
const Platform::ScreenInfo* screenForPointer(const std::vector<Platform::ScreenInfo>& screens,
                                             QuilmoCore::Point pointer);

} // namespace Quilmo::CapturePixels
