#pragma once

#include "common/RecorderError.h"
#include "geometry/Geometry.h"
#include "screens/Screens.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>

namespace Quilmo {

// One still image of a display, a window or an area. Grabs run off the main thread; the answer
// comes back on the main thread: an image, nothing (an unusable area), or an error.
struct ShotResult {
    std::optional<QImage> image;
    std::optional<QuilmoCore::RecorderError> error;
};

namespace Screenshot {
using Done = std::function<void(ShotResult)>;
void display(std::uint32_t displayId, Done done);
void window(std::uint32_t windowId, Done done);
void area(const Platform::ScreenInfo& screen, const QuilmoCore::Rect& rect, Done done);
} // namespace Screenshot

} // namespace Quilmo
