/*
 * Runs one screenshot at a time, from the permission check to the delivered image. run marks the
 * capture busy and starts the path for its mode; each path selects, waits if needed, and grabs
 * with a callback made by deliver, which passes the first result or a timeout on to answer. Every
 * outside action goes through the replaceable table returned by services(). A started capture must
 * finish in end(), on cancel and failure too, or later ones stay refused.
 */
#include "capture/Capture.h"

#include "capture/CapturePixels.h"
#include "capture/CaptureServices.h"
#include "capture/OverlayStage.h"
#include "capture/Permission.h"
#include "capture/WindowPicker.h"
#include "common/Foco.h"
#include "common/Texts.h"
#include "countdown/CountdownView.h"
#include "grab/StillGrabber.h"
#include "log/Log.h"
#include "settings/Preferences.h"
#include "sound/ShutterSound.h"

#include <QApplication>
#include <QTimer>
#include <memory>

namespace Quilmo {

using QuilmoCore::tx;

namespace {

constexpr const char* kShutterFileKey = "somDoObturador";

// Set by run once permission is granted and cleared only by end().
bool busyFlag = false;
// An opaque handle, held just for its lifetime: end() drops it when the capture is over.
std::shared_ptr<void> keptContents;

// Built on first use. setServices and resetServices assign into this same object, so references to
// it stay valid, though its fields may change.
CaptureServices& services()
{
    static CaptureServices s = CaptureServices::desktop();
    return s;
}

// Made on the first successful grab and kept for the life of the process.
void playShutter()
{
    // The preference is read once, here, so changing it later has no effect until the program
    // restarts.
    static Platform::ShutterSound sound(
        Platform::Preferences::standard().value(QString::fromLatin1(kShutterFileKey)).toString());
    sound.play();
}

void end()
{
    busyFlag = false;
    keptContents.reset();
}

Screenshot::Done answer(std::function<void(QImage)> done);

// The grab's answer: the image goes on with the shutter sound, nothing ends quietly, a failure
// is explained. A grab that does not answer in time counts as failed, so a stuck display server
// cannot keep every later capture refused; its late answer is dropped.
Screenshot::Done deliver(std::function<void(QImage)> done)
{
    // Shared by the timer and the returned callback; whichever comes first sets it and the other
    // does nothing. With a limit of 10000, a grab answering after 12 seconds finds it already set
    // by the timeout at 10.
    auto answered = std::make_shared<bool>(false);
    auto handle = std::make_shared<Screenshot::Done>(answer(std::move(done)));
    // Zero or less starts no timer, and the capture then waits for the grab however long it takes.
    const int limit = services().grabTimeoutMilliseconds;
    if (limit > 0)
        QTimer::singleShot(limit, qApp, [answered, handle] {
            if (*answered)
                return;
            *answered = true;
            (*handle)({std::nullopt, QuilmoCore::RecorderError::failed(tx("a captura não respondeu"))});
        });
    return [answered, handle](ShotResult result) {
        if (*answered)
            return;
        *answered = true;
        (*handle)(std::move(result));
    };
}

// What an answered grab leads to.
Screenshot::Done answer(std::function<void(QImage)> done)
{
    return [done = std::move(done)](ShotResult result) {
        CaptureServices& s = services();
        if (result.image) {
            if (s.shutter)
                s.shutter();
            // Runs while the capture is still busy, so a new run started directly from inside this
            // callback is refused.
            if (done)
                done(*result.image);
            end();
            return;
        }
        // Neither image nor error means the grab ended with nothing to show, so no alert appears.
        if (!result.error) {
            end();
            return;
        }
        qCWarning(Platform::Log::capture) << "capture failed:" << result.error->message();
        if (s.beep)
            s.beep();
        Platform::AlertRequest alert;
        alert.message = tx("Não deu para tirar a foto");
        alert.informativeText = result.error->message();
        alert.buttons = {QStringLiteral("OK")};
        alert.style = Platform::AlertRequest::Style::warning;
        if (s.alert)
            s.alert(alert);
        // Comes after the alert has been run, so that the alert does not take the focus back.
        if (s.returnFocus)
            s.returnFocus();
        end();
    };
}

// Lets the screen settle after an overlay, then grabs.
void afterSettle(std::function<void()> grab)
{
    // With no delay the grab starts inside this call, not from the event loop.
    const int ms = services().settleMilliseconds;
    if (ms <= 0)
        grab();
    else
        QTimer::singleShot(ms, qApp, std::move(grab));
}

void countdownThen(int seconds, const Platform::ScreenInfo& screen, std::function<void()> grab)
{
    // The focus goes back before the countdown starts, so the user can prepare the screen while it
    // runs.
    CaptureServices& s = services();
    if (s.returnFocus)
        s.returnFocus();
    s.countdown(seconds, screen, std::move(grab));
}

void runArea(int delay, std::function<void(QImage)> done)
{
    // The lambda is mutable because it moves `done` onwards, so it is good for one call only.
    services().selectArea([delay, done = std::move(done)](std::optional<AreaSelection> selection) mutable {
        if (!selection) {
            end();
            return;
        }
        // deliver is called when the grab starts, not when the area is chosen, so a countdown does
        // not use up the grab's time limit: after a 5 second delay, a limit of 10 seconds still
        // gives the grab all 10.
        auto grab = [selection = *selection, done = std::move(done)]() mutable {
            services().grabArea(selection.screen, selection.rect, deliver(std::move(done)));
        };
        if (delay >= 1)
            countdownThen(delay, selection->screen, std::move(grab));
        else
            afterSettle(std::move(grab));
    });
}

void runWindow(std::function<void(QImage)> done)
{
    // A window is taken at once after the pick: the delay does not apply.
    services().pickWindow([done = std::move(done)](std::optional<std::uint32_t> id) mutable {
        // No id means the pick was cancelled; `done` is dropped without being called.
        if (!id) {
            end();
            return;
        }
        afterSettle(
            [id = *id, done = std::move(done)]() mutable { services().grabWindow(id, deliver(std::move(done))); });
    });
}

void runScreen(int delay, std::function<void(QImage)> done)
{
    CaptureServices& s = services();
    const std::vector<Platform::ScreenInfo> screens = s.screens();
    const Platform::ScreenInfo* screen = CapturePixels::screenForPointer(screens, s.pointer());
    // Copied out because `screen` points into the local list, which is gone by the time a
    // countdown ends. When no screen matches the pointer, 0 is passed on.
    const std::uint32_t displayId = screen ? screen->displayId : 0;
    auto grab = [displayId, done = std::move(done)]() mutable {
        services().grabDisplay(displayId, deliver(std::move(done)));
    };
    // Without a matching screen there is nowhere to show the countdown, so the delay is skipped.
    // No settling is needed either, as this mode opens no selection overlay.
    if (delay > 0 && screen)
        countdownThen(delay, *screen, std::move(grab));
    else
        grab();
}

} // namespace

CaptureServices CaptureServices::desktop()
{
    CaptureServices s;
    s.ensurePermission = [] { return Permission::ensure(); };
    s.selectArea = [](auto done) { AreaSelector::select(std::nullopt, std::move(done)); };
    s.pickWindow = [](auto done) { WindowPicker::pick(std::move(done)); };
    s.countdown = [](int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) {
        CountdownView::run(seconds, screen, std::move(done));
    };
    s.screens = [] { return Platform::Screens::list(); };
    s.pointer = [] { return Platform::Screens::pointerLocation(); };
    s.grabDisplay = [](std::uint32_t id, Screenshot::Done done) { Screenshot::display(id, std::move(done)); };
    s.grabWindow = [](std::uint32_t id, Screenshot::Done done) { Screenshot::window(id, std::move(done)); };
    s.grabArea = [](const Platform::ScreenInfo& screen, const QuilmoCore::Rect& rect, Screenshot::Done done) {
        Screenshot::area(screen, rect, std::move(done));
    };
    s.shutter = playShutter;
    s.beep = [] { Platform::beep(); };
    s.alert = [](const Platform::AlertRequest& alert) {
        Platform::MessageBoxAlerts alerts;
        return alerts.run(alert);
    };
    s.returnFocus = [] { QuilmoCore::Foco::devolverSePresente(); };
    s.keepWindowContents = [] { return OverlayStage::keepWindowContents(); };
    // The grabber itself waits until the overlays are really off the screen.
    s.settleMilliseconds = 0;
    return s;
}

namespace Capture {

// Starts from the desktop services and replaces only the functions that are set, so a caller can
// swap one and keep the rest working. The two time values have no unset state and are always
// copied, even when the caller left them alone.
void setServices(CaptureServices replacement)
{
    CaptureServices s = CaptureServices::desktop();
// An empty std::function tests false, which leaves the desktop entry in place.
#define LUMZO_TAKE(field)                                                                                              \
    if (replacement.field)                                                                                             \
        s.field = std::move(replacement.field);
    LUMZO_TAKE(ensurePermission)
    LUMZO_TAKE(selectArea)
    LUMZO_TAKE(pickWindow)
    LUMZO_TAKE(countdown)
    LUMZO_TAKE(screens)
    LUMZO_TAKE(pointer)
    LUMZO_TAKE(grabDisplay)
    LUMZO_TAKE(grabWindow)
    LUMZO_TAKE(grabArea)
    LUMZO_TAKE(shutter)
    LUMZO_TAKE(beep)
    LUMZO_TAKE(alert)
    LUMZO_TAKE(returnFocus)
    LUMZO_TAKE(keepWindowContents)
#undef LUMZO_TAKE
    s.settleMilliseconds = replacement.settleMilliseconds;
    s.grabTimeoutMilliseconds = replacement.grabTimeoutMilliseconds;
    services() = std::move(s);
}

void resetServices()
{
    services() = CaptureServices::desktop();
}

void run(CaptureMode mode, int delaySeconds, std::function<void(QImage)> done)
{
    if (busyFlag)
        return;
    // Checked before anything is marked busy, so a refusal leaves nothing to undo.
    if (!services().ensurePermission())
        return;
    // Must come before the mode starts: a path may finish within the call, and setting the flag
    // afterwards would leave it on with no end() to follow.
    busyFlag = true;
    // Taken before the selection opens its overlays; screen mode has none and skips it.
    if (mode != CaptureMode::screen && services().keepWindowContents)
        keptContents = services().keepWindowContents();
    switch (mode) {
    case CaptureMode::area:
        runArea(delaySeconds, std::move(done));
        break;
    case CaptureMode::window:
        runWindow(std::move(done));
        break;
    case CaptureMode::screen:
        runScreen(delaySeconds, std::move(done));
        break;
    }
}

bool busy()
{
    return busyFlag;
}

void warmUp()
{
    // The worker thread, its connection and a shared-memory segment the size of the primary
    // screen come up on the side; the pixels are dropped.
    const auto screens = Platform::Screens::list();
    // With no screens listed, a single pixel still gets the grabber started.
    const QRect root = screens.empty() ? QRect(0, 0, 1, 1) : screens.front().nativeGeometry;
    // Goes straight to the grabber, past the busy flag, so a capture can start while this is under
    // way.
    Platform::StillGrabber::grabRoot(root, qApp, [](Platform::GrabOutcome) {});
}

} // namespace Capture
} // namespace Quilmo
