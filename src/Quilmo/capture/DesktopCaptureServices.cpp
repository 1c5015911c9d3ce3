/*
 * Forwards what a capture needs from the desktop to the platform, permission and countdown
 * helpers. Both sounds first ask the quiet callback, and the shutter player is the one object this
 * code creates and keeps between calls.
 */
#include "capture/DesktopCaptureServices.h"

#include "capture/Permission.h"
#include "countdown/CountdownView.h"
#include "settings/Preferences.h"
#include "sound/ShutterSound.h"

namespace Quilmo {

namespace {
constexpr const char* kShutterFileKey = "somDoObturador";
}

DesktopCaptureServices::DesktopCaptureServices(QuilmoCore::Foco& focus, std::function<bool()> quiet)
    : focus_(focus), quiet_(std::move(quiet))
{}

// Defined here because the header only forward-declares ShutterSound, and unique_ptr needs the
// complete type to delete it.
DesktopCaptureServices::~DesktopCaptureServices() = default;

bool DesktopCaptureServices::ensurePermission()
{
    return Permission::ensure();
}

void DesktopCaptureServices::explainPermission()
{
    Permission::explain();
}

std::vector<Platform::ScreenInfo> DesktopCaptureServices::screens()
{
    return Platform::Screens::list();
}

QuilmoCore::Point DesktopCaptureServices::pointer()
{
    return Platform::Screens::pointerLocation();
}

void DesktopCaptureServices::countdown(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done)
{
    CountdownView::run(seconds, screen, std::move(done));
}

void DesktopCaptureServices::shutter()
{
    // An unset callback counts as not quiet. Asking first means a silenced shutter does not create
    // the player either.
    if (quiet_ && quiet_())
        return;
    // The sound file preference is read once, when the player is made, so a later change does not
    // reach this instance.
    if (!sound_)
        sound_ = std::make_unique<Platform::ShutterSound>(
            Platform::Preferences::standard().value(QString::fromLatin1(kShutterFileKey)).toString());
    sound_->play();
}

void DesktopCaptureServices::beep()
{
    if (quiet_ && quiet_())
        return;
    Platform::beep();
}

int DesktopCaptureServices::alert(const Platform::AlertRequest& alert)
{
    Platform::MessageBoxAlerts alerts;
    return alerts.run(alert);
}

void DesktopCaptureServices::returnFocus()
{
    focus_.devolver();
}

} // namespace Quilmo
