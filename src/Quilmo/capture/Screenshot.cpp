/*
 * Turns a request for a display, a window or an area into one grab on the stage's backend and one
 * ShotResult. Display and area requests are converted to a native rectangle and pass through
 * grabWithoutOwnWindows; a window request goes straight to the backend. Problems found before any
 * grab are answered through a zero timer, so the callback does not run inside the call that made
 * the request.
 */
#include "capture/Screenshot.h"

#include "capture/CapturePixels.h"
#include "capture/CaptureServices.h"
#include "capture/OverlayStage.h"
#include "capture/OwnWindowsHidden.h"
#include "common/Texts.h"
#include "grab/CaptureBackend.h"
#include "log/Log.h"

#include <QTimer>
#include <memory>

namespace Quilmo {

using QuilmoCore::RecorderError;
using QuilmoCore::tx;

namespace {

// Windows that were just unmapped leave their pixels behind until the windows beneath repaint.
constexpr int kRepaintMilliseconds = 60;

// Only a real failure carries an error text. Denied sets just the flag, and Cancelled leaves all
// fields empty, so the caller has nothing to report. A failed outcome without a reason counts as
// Refused. An empty goneReason, as display and area grabs pass, selects the general wording for a
// window that vanished.
ShotResult resultOf(Platform::GrabOutcome outcome, const QString& goneReason)
{
    if (outcome.ok())
        return {std::move(outcome.image), std::nullopt};
    qCWarning(Platform::Log::capture) << "grab failed:" << outcome.detail;
    switch (outcome.failure.value_or(Platform::GrabFailure::Refused)) {
    case Platform::GrabFailure::WindowGone:
        return {std::nullopt, RecorderError::failed(goneReason.isEmpty() ? tx("a imagem não veio") : goneReason)};
    case Platform::GrabFailure::NoDisplay:
        return {std::nullopt, RecorderError::failed(tx("não há tela para capturar"))};
    case Platform::GrabFailure::Denied:
        return {std::nullopt, std::nullopt, true};
    case Platform::GrabFailure::Cancelled:
        return {std::nullopt, std::nullopt};
    case Platform::GrabFailure::Unavailable:
        return {std::nullopt, RecorderError::failed(tx("o portal de captura de tela não respondeu"))};
    case Platform::GrabFailure::NothingToGrab:
    case Platform::GrabFailure::Refused:
        break;
    }
    return {std::nullopt, RecorderError::failed(tx("o servidor gráfico recusou a captura"))};
}

// The result points into `screens`, so it is valid only while that vector lives unchanged. Null
// when no screen has the id.
const Platform::ScreenInfo* screenWithId(const std::vector<Platform::ScreenInfo>& screens, std::uint32_t id)
{
    for (const auto& s : screens)
        if (s.displayId == id)
            return &s;
    return nullptr;
}

} // namespace

Screenshot::Screenshot(OverlayStage& stage) : stage_(stage) {}

void Screenshot::fail(Done done, const QString& reason)
{
    QTimer::singleShot(0, &context_, [done = std::move(done), reason] {
        done({std::nullopt, RecorderError::failed(reason)});
    });
}

// Our own windows stay out of display and area images: they are taken off the screen for the
// grab and come back as soon as the pixels are in.
void Screenshot::grabWithoutOwnWindows(const QRect& native, Done done)
{
    // Shared by the timer's and the grab's callbacks, so the object outlives this call and is
    // still there for restore().
    auto hidden = std::make_shared<OwnWindowsHidden>();
    // The ids handed over by the stage and those of the windows hidden here are joined, so the
    // backend gets one list.
    std::vector<std::uint32_t> gone = stage_.takeJustHidden();
    const std::vector<std::uint32_t> own = hidden->ids();
    gone.insert(gone.end(), own.begin(), own.end());
    // Only windows hidden here add the 60 ms. With ids from the stage alone the wait is 0, though
    // the backend still receives them.
    const int wait = hidden->hidAny() ? kRepaintMilliseconds : 0;
    QTimer::singleShot(wait, &context_,
                       [this, native, hidden, gone = std::move(gone), done = std::move(done)]() mutable {
                           stage_.backend().grabArea(native, std::move(gone), &context_,
                                                     [hidden, done](Platform::GrabOutcome outcome) {
                                                         // Runs before the answer and for failed grabs too,
                                                         // so our windows are back whatever the outcome.
                                                         hidden->restore();
                                                         done(resultOf(std::move(outcome), QString()));
                                                     });
                       });
}

void Screenshot::display(std::uint32_t displayId, Done done)
{
    const std::vector<Platform::ScreenInfo> screens = stage_.services().screens();
    if (screens.empty()) {
        fail(std::move(done), tx("nenhuma tela encontrada"));
        return;
    }
    const Platform::ScreenInfo* found = screenWithId(screens, displayId);
    // An unknown id falls back to the first screen of the list, whereas area() reports an error
    // for one.
    const Platform::ScreenInfo& screen = found ? *found : screens.front();
    // Relative to the screen, hence the origin 0,0 wherever its frame lies on the desktop.
    const QuilmoCore::Rect whole(0, 0, screen.frame.width(), screen.frame.height());
    grabWithoutOwnWindows(CapturePixels::nativeRect(screen, whole), std::move(done));
}

void Screenshot::window(std::uint32_t windowId, Done done)
{
    stage_.backend().grabWindow(windowId, &context_, [done = std::move(done)](Platform::GrabOutcome outcome) {
        // Each side is raised on its own, since scaled() ignores the aspect ratio by default: a 1
        // by 40 image leaves as 2 by 40.
        ShotResult result = resultOf(std::move(outcome), tx("a janela foi fechada"));
        // Never under two pixels a side, as for every still.
        if (result.image && (result.image->width() < 2 || result.image->height() < 2))
            result.image =
                result.image->scaled(std::max(2, result.image->width()), std::max(2, result.image->height()));
        done(std::move(result));
    });
}

void Screenshot::area(const Platform::ScreenInfo& screen, const QuilmoCore::Rect& rect, Done done)
{
    // An area that yields no source ends with neither image nor error, the same answer as a
    // cancelled grab.
    const std::optional<QuilmoCore::Rect> source = CapturePixels::areaSource(screen, rect);
    if (!source) {
        QTimer::singleShot(0, &context_, [done = std::move(done)] { done({std::nullopt, std::nullopt}); });
        return;
    }
    // The screen as it is now: it may have been unplugged or moved since the drag.
    const std::vector<Platform::ScreenInfo> screens = stage_.services().screens();
    const Platform::ScreenInfo* current = screenWithId(screens, screen.displayId);
    if (!current) {
        fail(std::move(done), tx("a tela da área não foi encontrada"));
        return;
    }
    // The source rectangle was worked out on the screen as it was during the drag, while its
    // native position comes from the screen as it is now.
    grabWithoutOwnWindows(CapturePixels::nativeRect(*current, *source), std::move(done));
}

} // namespace Quilmo
