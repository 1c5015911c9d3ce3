#pragma once

#include "desktop/Alerts.h"
#include "geometry/Geometry.h"
#include "screens/Screens.h"

#include <functional>
#include <vector>

namespace Quilmo {

// Everything a capture reaches on the desktop besides the pixels themselves. The program uses
// DesktopCaptureServices; tests give their own.
class CaptureServices {
public:
    virtual ~CaptureServices() = default;
    virtual bool ensurePermission() = 0;
    // The system refused a grab (it asks the user itself): the same explanation as a missing
    // permission, how to allow capture.
    virtual void explainPermission() = 0;
    // Primary first, as Platform::Screens lists them.
    virtual std::vector<Platform::ScreenInfo> screens() = 0;
    virtual QuilmoCore::Point pointer() = 0;
    virtual void countdown(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) = 0;
    virtual void shutter() = 0;
    virtual void beep() = 0;
    virtual int alert(const Platform::AlertRequest& alert) = 0;
    virtual void returnFocus() = 0;
};

} // namespace Quilmo
