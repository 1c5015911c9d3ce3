#pragma once

#include "geometry/Geometry.h"
#include "windows/WindowHit.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Quilmo {

class PickerOverlay;

// Choosing one window of another program by pointing at it. Process-wide and exclusive with
// the area selector: starting either ends the other, whose caller is answered with nothing.
// The callback runs once, later, on the main thread.
namespace WindowPicker {

struct Highlight {
    std::uint32_t id = 0;
    QuilmoCore::Rect rect; // global points, y up
};

void pick(std::function<void(std::optional<std::uint32_t>)> done);
// Makes the overlay key again after 0.1 s and 0.3 s.
void manterTeclado();
bool running();
// Ends a running pick with no window.
void cancel();

// Recomputes the highlight for a pointer position in global points and redraws.
void update(QuilmoCore::Point global);
// Ends the pick with the highlighted window, or none.
void finishWithHighlight();
std::optional<Highlight> highlighted();
std::vector<PickerOverlay*> overlays();

// Where the window list comes from (front-most first, frames in top-left global points); the
// window system's own list when not set.
void setWindowSource(std::function<QuilmoCore::WindowList()> source);

} // namespace WindowPicker
} // namespace Quilmo
