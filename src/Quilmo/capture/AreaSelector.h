#pragma once

#include "capture/OverlaySession.h"
#include "geometry/Geometry.h"
#include "screens/Screens.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace Quilmo {

class AreaOverlay;

// A rectangle dragged out on one screen, in global coordinates.
struct AreaSelection {
    Platform::ScreenInfo screen;
    QuilmoCore::Rect rect;
};

// Dragging out a rectangle on any screen. Exclusive with the other sessions of its stage; the
// callback runs once, later, on the main thread.
class AreaSelector final : public OverlaySessionOf<AreaSelection> {
public:
    using OverlaySessionOf::OverlaySessionOf;

    void select(std::optional<QString> hint, Done done);
    // The overlays of the running selection, one per screen in screen order.
    std::vector<AreaOverlay*> areaOverlays() const;
};

} // namespace Quilmo
