#pragma once

#include "capture/AreaSelector.h"
#include "capture/Screenshot.h"
#include "desktop/Alerts.h"
#include "screens/Screens.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quilmo {

// Everything the capture command reaches outside itself. The program uses the real desktop;
// tests replace single entries.
struct CaptureServices {
    std::function<bool()> ensurePermission;
    std::function<void(std::function<void(std::optional<AreaSelection>)>)> selectArea;
    std::function<void(std::function<void(std::optional<std::uint32_t>)>)> pickWindow;
    std::function<void(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done)> countdown;
    std::function<std::vector<Platform::ScreenInfo>()> screens;
    std::function<QuilmoCore::Point()> pointer;
    std::function<void(std::uint32_t displayId, Screenshot::Done)> grabDisplay;
    std::function<void(std::uint32_t windowId, Screenshot::Done)> grabWindow;
    std::function<void(const Platform::ScreenInfo&, const QuilmoCore::Rect&, Screenshot::Done)> grabArea;
    std::function<void()> shutter;
    std::function<void()> beep;
    std::function<int(const Platform::AlertRequest&)> alert;
    std::function<void()> returnFocus;
    // Held while an overlay is up: the server keeps every window's pixels, so the windows an
    // overlay covered are whole the moment it goes, and a covered window can be read entire.
    std::function<std::shared_ptr<void>()> keepWindowContents;
    // Between the overlays going away and the grab: the windows they covered repaint.
    int settleMilliseconds = 0;
    // A grab that has not answered by then has failed; 0 waits for ever.
    int grabTimeoutMilliseconds = 10000;

    static CaptureServices desktop();
};

namespace Capture {
// Null entries keep the desktop's own.
void setServices(CaptureServices services);
void resetServices();
} // namespace Capture

} // namespace Quilmo
