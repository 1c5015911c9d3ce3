#pragma once

#include "capture/OverlaySession.h"
#include "geometry/Geometry.h"
#include "windows/WindowHit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quilmo {

class PickerOverlay;

// Choosing one window of another program by pointing at it. Exclusive with the other sessions of
// its stage; the callback runs once, later, on the main thread.
class WindowPicker final : public OverlaySessionOf<std::uint32_t> {
public:
    struct Highlight {
        std::uint32_t id = 0;
        QuilmoCore::Rect rect; // global points, y up
    };
    using OverlaySessionOf::OverlaySessionOf;

    void pick(Done done);
    // Recomputes the highlight for a pointer position in global points and redraws.
    void update(QuilmoCore::Point global);
    // Ends the pick with the highlighted window, or none.
    void finishWithHighlight();
    std::optional<Highlight> highlighted() const { return highlighted_; }
    std::vector<PickerOverlay*> pickerOverlays() const;

private:
    QuilmoCore::WindowList windows_; // taken at the start of the pick
    std::optional<Highlight> highlighted_;
};

} // namespace Quilmo
