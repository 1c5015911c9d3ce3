#pragma once

#include "capture/CaptureServices.h"
#include "common/Foco.h"

#include <functional>
#include <memory>

namespace Platform {
class ShutterSound;
}

namespace Quilmo {

// The real desktop around a capture: the permission gate, Qt's screens and pointer, the
// countdown window, the shutter sound, message boxes, and focus return through `focus`.
class DesktopCaptureServices final : public CaptureServices {
public:
    // `quiet` answers whether our own sounds must stay silent now (a recording takes the
    // computer's sound, which cannot leave them out).
    DesktopCaptureServices(QuilmoCore::Foco& focus, std::function<bool()> quiet);
    ~DesktopCaptureServices() override;

    bool ensurePermission() override;
    void explainPermission() override;
    std::vector<Platform::ScreenInfo> screens() override;
    QuilmoCore::Point pointer() override;
    void countdown(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) override;
    void shutter() override;
    void beep() override;
    int alert(const Platform::AlertRequest& alert) override;
    void returnFocus() override;

private:
    QuilmoCore::Foco& focus_;
    std::function<bool()> quiet_;
    std::unique_ptr<Platform::ShutterSound> sound_; // made on the first successful grab
};

} // namespace Quilmo
