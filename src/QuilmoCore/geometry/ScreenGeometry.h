#pragma once

#include "geometry/Geometry.h"

#include <optional>

namespace QuilmoCore {

// One display as the recording and capture code sees it: its frame in global space (points,
// origin at the primary screen's bottom-left, y up) and its pixels per point.
struct ScreenGeometry {
    Rect frame;
    double scale = 1;

    friend bool operator==(const ScreenGeometry&, const ScreenGeometry&) = default;

    // A global rectangle in this display's local space (points, origin top-left, y down).
    Rect toDisplayLocal(const Rect& global) const;
};

// The area a still or a recording takes of a selection: the part on the screen, in the display's
// local space. None when less than minimumAreaSide points a side is left, so a stray click never
// becomes a capture and stills and recordings cut an area alike.
inline constexpr double minimumAreaSide = 16; // points
std::optional<Rect> areaOnScreen(const ScreenGeometry& screen, const Rect& area);

} // namespace QuilmoCore
