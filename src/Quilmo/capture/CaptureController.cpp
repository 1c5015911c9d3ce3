#include "capture/CaptureController.h"

#include "capture/CapturePixels.h"
#include "capture/CaptureServices.h"
#include "common/Texts.h"
#include "grab/CaptureBackend.h"
#include "log/Log.h"

#include <QTimer>
#include <memory>

namespace Quilmo {

using QuilmoCore::tx;

CaptureController::CaptureController(Platform::CaptureBackend& backend, CaptureServices& services, QObject* parent)
    : QObject(parent), services_(services), backend_(backend),
      stage_(std::make_unique<OverlayStage>(backend, services)), areaSelector_(std::make_unique<AreaSelector>(*stage_)),
      windowPicker_(std::make_unique<WindowPicker>(*stage_)), screenshot_(std::make_unique<Screenshot>(*stage_))
{}

CaptureController::~CaptureController()
{
    // The sessions answer their callers with nothing before the stage goes.
    areaSelector_->cancel();
    windowPicker_->cancel();
}

void CaptureController::end()
{
    busy_ = false;
    keptContents_.reset();
}

void CaptureController::explain(const QString& reason)
{
    qCWarning(Platform::Log::capture) << "capture failed:" << reason;
    services_.beep();
    Platform::AlertRequest alert;
    alert.message = tx("Não deu para tirar a foto");
    alert.informativeText = reason;
    alert.buttons = {QStringLiteral("OK")};
    alert.style = Platform::AlertRequest::Style::warning;
    services_.alert(alert);
    services_.returnFocus();
}

// What an answered grab leads to: the image goes on with the shutter sound, nothing ends
// quietly, a failure is explained.
void CaptureController::answer(quint64 run, ShotResult result, const std::function<void(QImage)>& done)
{
    if (run != run_ || !busy_)
        return;
    if (result.image) {
        services_.shutter();
        if (done)
            done(*result.image);
    } else if (result.denied) {
        // The system asks at each capture and said no: the same explanation as a missing
        // permission, and the capture stays busy until it is dismissed.
        qCWarning(Platform::Log::capture) << "capture not allowed by the system";
        services_.explainPermission();
    } else if (result.error) {
        explain(result.error->message());
    }
    end();
}

// A grab that does not answer in time counts as failed, so a stuck display server cannot keep
// every later capture refused; its late answer is dropped.
Screenshot::Done CaptureController::deliver(quint64 run, std::function<void(QImage)> done, bool waitsOnUser)
{
    auto answered = std::make_shared<bool>(false);
    auto handle = std::make_shared<std::function<void(QImage)>>(std::move(done));
    if (timings_.grabTimeoutMilliseconds > 0 && !waitsOnUser)
        QTimer::singleShot(timings_.grabTimeoutMilliseconds, this, [this, run, answered, handle] {
            if (*answered)
                return;
            *answered = true;
            answer(run, {std::nullopt, QuilmoCore::RecorderError::failed(tx("a captura não respondeu"))}, *handle);
        });
    QPointer<CaptureController> self(this);
    return [self, run, answered, handle](ShotResult result) {
        if (!self || *answered)
            return;
        *answered = true;
        self->answer(run, std::move(result), *handle);
    };
}

void CaptureController::afterSettle(std::function<void()> grab)
{
    if (timings_.settleMilliseconds <= 0)
        grab();
    else
        QTimer::singleShot(timings_.settleMilliseconds, this, std::move(grab));
}

void CaptureController::countdownThen(int seconds, const Platform::ScreenInfo& screen, std::function<void()> grab)
{
    services_.returnFocus();
    QPointer<CaptureController> self(this);
    services_.countdown(seconds, screen, [self, grab = std::move(grab)] {
        if (self)
            grab();
    });
}

void CaptureController::runArea(quint64 run, int delay, std::function<void(QImage)> done)
{
    areaSelector_->select(std::nullopt,
                          [this, run, delay, done = std::move(done)](std::optional<AreaSelection> selection) mutable {
                              if (run != run_)
                                  return;
                              if (!selection) {
                                  end();
                                  return;
                              }
                              auto grab = [this, run, selection = *selection, done = std::move(done)]() mutable {
                                  screenshot_->area(selection.screen, selection.rect, deliver(run, std::move(done)));
                              };
                              if (delay >= 1)
                                  countdownThen(delay, selection->screen, std::move(grab));
                              else
                                  afterSettle(std::move(grab));
                          });
}

void CaptureController::runWindow(quint64 run, std::function<void(QImage)> done)
{
    // Where other programs' windows cannot be listed, the system's own chooser picks the window
    // (it waits on the user, so the grab has no time limit) and our picker never shows.
    if (!backend_.capabilities().windowListAvailable) {
        screenshot_->window(0, deliver(run, std::move(done), true));
        return;
    }
    // A window is taken at once after the pick: the delay does not apply.
    windowPicker_->pick([this, run, done = std::move(done)](std::optional<std::uint32_t> id) mutable {
        if (run != run_)
            return;
        if (!id) {
            end();
            return;
        }
        afterSettle([this, run, id = *id, done = std::move(done)]() mutable {
            screenshot_->window(id, deliver(run, std::move(done)));
        });
    });
}

void CaptureController::runScreen(quint64 run, int delay, std::function<void(QImage)> done)
{
    const std::vector<Platform::ScreenInfo> screens = services_.screens();
    const Platform::ScreenInfo* screen = CapturePixels::screenForPointer(screens, services_.pointer());
    const std::uint32_t displayId = screen ? screen->displayId : 0;
    auto grab = [this, run, displayId, done = std::move(done)]() mutable {
        screenshot_->display(displayId, deliver(run, std::move(done)));
    };
    if (delay > 0 && screen)
        countdownThen(delay, *screen, std::move(grab));
    else
        grab();
}

void CaptureController::run(CaptureMode mode, int delaySeconds, std::function<void(QImage)> done)
{
    if (busy_)
        return;
    if (!services_.ensurePermission())
        return;
    busy_ = true;
    const quint64 run = ++run_;
    if (mode != CaptureMode::screen)
        keptContents_ = backend_.keepWindowContents();
    switch (mode) {
    case CaptureMode::area:
        runArea(run, delaySeconds, std::move(done));
        break;
    case CaptureMode::window:
        runWindow(run, std::move(done));
        break;
    case CaptureMode::screen:
        runScreen(run, delaySeconds, std::move(done));
        break;
    }
}

void CaptureController::warmUp()
{
    const auto screens = services_.screens();
    backend_.warmUp(screens.empty() ? QRect(0, 0, 1, 1) : screens.front().nativeGeometry);
}

} // namespace Quilmo
