#pragma once

#include "common/RecorderError.h"
#include "geometry/Geometry.h"
#include "grab/GrabOutcome.h"
#include "screens/Screens.h"

#include <QImage>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

namespace Platform {
class CaptureBackend;
}

namespace Quilmo {

class OverlayStage;

// One still image of a display, a window or an area. Grabs run off the main thread; the answer
// comes back on the main thread: an image, nothing (an unusable area, the system's chooser
// closed), an error, or nothing because the system would not let us capture (`denied`: the
// caller tells the user how to allow it).
struct ShotResult {
    std::optional<QImage> image;
    std::optional<QuilmoCore::RecorderError> error;
    bool denied = false;
};

class Screenshot {
public:
    using Done = std::function<void(ShotResult)>;
    explicit Screenshot(OverlayStage& stage);
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    void display(std::uint32_t displayId, Done done);
    void window(std::uint32_t windowId, Done done);
    void area(const Platform::ScreenInfo& screen, const QuilmoCore::Rect& rect, Done done);

private:
    void grabWithoutOwnWindows(const QRect& native, Done done);
    void fail(Done done, const QString& reason);

    OverlayStage& stage_;
    QObject context_; // answers and timers end with the object
};

} // namespace Quilmo
