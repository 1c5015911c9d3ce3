#pragma once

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

// Process-wide and exclusive: starting a selection ends a running one (and a running window
// pick), whose caller is answered with nothing. The callback runs once, later, on the main thread.
namespace AreaSelector {
void select(std::optional<QString> hint, std::function<void(std::optional<AreaSelection>)> done);
// Makes the overlay key again after 0.1 s and 0.3 s.
void manterTeclado();
bool running();
// Ends a running selection with no result.
void cancel();
// The overlays of the running selection, one per screen in screen order.
std::vector<AreaOverlay*> overlays();
} // namespace AreaSelector

} // namespace Quilmo
