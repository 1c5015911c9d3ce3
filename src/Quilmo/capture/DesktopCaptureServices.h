#pragma once

#include "capture/CaptureServices.h"
#include "common/Foco.h"

#include <memory>

namespace Platform {
class ShutterSound;
}

namespace Quilmo {

// The real desktop around a capture: the permission gate, Qt's screens and pointer, the
// countdown window, the shutter sound, message boxes, and focus return through `focus`.
class DesktopCaptureServices final : public CaptureServices {
public:
    explicit DesktopCaptureServices(QuilmoCore::Foco& focus);
    ~DesktopCaptureServices() override;

    bool ensurePermission() override;
    std::vector<Platform::ScreenInfo> screens() override;
    QuilmoCore::Point pointer() override;
    void countdown(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) override;
    void shutter() override;
    void beep() override;
    int alert(const Platform::AlertRequest& alert) override;
    void returnFocus() override;

private:
    QuilmoCore::Foco& focus_;
    std::unique_ptr<Platform::ShutterSound> sound_; // made on the first successful grab
};

} // namespace Quilmo
