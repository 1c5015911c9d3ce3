#pragma once

// Between X root pixels and the program's points, screen by screen.
//
// Usage: pass Screens::list() (primary first). A root-pixel rectangle from the window system
// becomes top-left global points with toTopLeftGlobal(); a global (y-up) rectangle chosen on one
// screen becomes the root pixels to grab with fromGlobal(rect, screen, screens.front().qtGeometry).
// Each screen has its own scale: Qt keeps a screen's native top-left corner as its logical origin
// and divides only the offset inside the screen, so no single factor converts the whole root.

#include "screens/Screens.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <vector>

namespace Platform::RootPixels {

// The screen whose native rectangle holds the root pixel (half-open), else the nearest one; null
// only for an empty list.
const ScreenInfo* screenForPixel(QPointF rootPixel, const std::vector<ScreenInfo>& screens);

QPointF toQt(QPointF rootPixel, const ScreenInfo& screen);
QPointF fromQt(QPointF qt, const ScreenInfo& screen);

// Top-left global points (origin at the primary's top-left corner, y down). Each corner goes
// through the screen that holds it, so an edge lies where that screen shows it.
QuilmoCore::Rect toTopLeftGlobal(const QRect& rootPixels, const std::vector<ScreenInfo>& screens);
// Global points (y up) of a root-pixel rectangle.
QuilmoCore::Rect toGlobal(const QRect& rootPixels, const std::vector<ScreenInfo>& screens);

// A global (y-up) rectangle on the given screen, in root pixels, unrounded.
QRectF fromGlobal(const QuilmoCore::Rect& global, const ScreenInfo& screen, const QRectF& primaryQt);

} // namespace Platform::RootPixels
