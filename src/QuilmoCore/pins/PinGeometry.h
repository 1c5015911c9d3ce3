#pragma once

#include "geometry/Geometry.h"

namespace QuilmoCore {

// Where a pin starts, how it zooms and how it returns to natural size. Pure rectangle
// arithmetic in the global y-up space, in points.
namespace PinGeometry {

inline constexpr double maxStartFraction = 0.7; // of the visible frame, each way
inline constexpr double maxZoom = 4;
inline constexpr double maxSide = 8000; // longer side, in points
inline constexpr double minSide = 60;   // shorter side, in points
inline constexpr double cascadeStep = 24;
inline constexpr int cascadeLength = 8;

// A scale below 1 counts as 1.
Size naturalSize(Size pixels, double scale);
// `index` is the number of pins already open.
Rect startFrame(Size natural, const Rect& visible, int index);
// The anchor keeps its relative place in the pin; the result is not kept on screen.
Rect zoomed(const Rect& frame, double factor, Point anchor, Size natural);
// Natural size (shrunk to fit `visible`), centred on the current frame, kept inside `visible`.
Rect actualSize(const Rect& frame, Size natural, const Rect& visible);

} // namespace PinGeometry
} // namespace QuilmoCore
