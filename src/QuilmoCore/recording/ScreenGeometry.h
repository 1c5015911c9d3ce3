#pragma once

#include "geometry/Geometry.h"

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

} // namespace QuilmoCore
