#pragma once

#include "capture/CaptureOverlay.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quilmo {

using OverlayList = std::vector<QPointer<CaptureOverlay>>;

// Putting a set of overlays on the screens and keeping the keyboard on them.
namespace OverlayStage {

// Whether overlays can be translucent right now.
bool compositing();

// Shows the overlays and gives the keyboard to the key one. Without a compositor each overlay
// first gets a still of its screen, so the overlays appear a grab later.
void present(const OverlayList& overlays);

// The key overlay: the first on the screen under the pointer, else the first; null when none.
CaptureOverlay* keyOverlay(const OverlayList& overlays);
void focusKey(const OverlayList& overlays);

// Gives the keyboard back to the key overlay after 0.1 s and 0.3 s, while `current` still
// lists overlays: another program that took the focus just now gets it taken back.
void keepKeyboard(std::function<OverlayList()> current);

// While held, the server keeps every window's pixels (when no compositing manager does), so the
// windows an overlay covered are whole the moment it goes. Null when nothing needs keeping.
std::shared_ptr<void> keepWindowContents();
// Lets go of it once the answer's own grab is queued behind it.
void releaseLater(std::shared_ptr<void> kept);

// X ids of overlays that just left the screen, for the grab that follows to wait for; each is
// handed out once, and only for a short while.
void noteHidden(std::uint32_t window);
std::vector<std::uint32_t> takeJustHidden();

} // namespace OverlayStage
} // namespace Quilmo
