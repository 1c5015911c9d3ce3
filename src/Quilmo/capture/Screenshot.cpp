#include "capture/Screenshot.h"

#include "capture/CapturePixels.h"
#include "capture/OverlayStage.h"
#include "capture/OwnWindowsHidden.h"
#include "capture/ShotSource.h"
#include "common/Texts.h"

#include <QTimer>
#include <memory>

namespace Quilmo::Screenshot {

using QuilmoCore::RecorderError;
using QuilmoCore::tx;

namespace {

// Windows that were just unmapped leave their pixels behind until the windows beneath repaint.
constexpr int kRepaintMilliseconds = 60;

void fail(const Done& done, const QString& reason)
{
    QTimer::singleShot(0, [done, reason] { done({std::nullopt, RecorderError::failed(reason)}); });
}

ShotResult resultOf(GrabOutcome outcome, const QString& goneReason)
{
    if (outcome.image && !outcome.image->isNull())
        return {std::move(outcome.image), std::nullopt};
    if (outcome.windowGone)
        return {std::nullopt, RecorderError::failed(goneReason)};
    const QString reason = outcome.error.isEmpty() ? tx("a imagem não veio") : outcome.error;
    return {std::nullopt, RecorderError::failed(reason)};
}

// Our own windows stay out of display and area images: they are taken off the screen for the
// grab and come back as soon as the pixels are in.
void grabRootWithoutOwnWindows(const QRect& native, Done done)
{
    auto hidden = std::make_shared<OwnWindowsHidden>();
    std::vector<std::uint32_t> gone = OverlayStage::takeJustHidden();
    const std::vector<std::uint32_t> own = hidden->ids();
    gone.insert(gone.end(), own.begin(), own.end());
    const int wait = hidden->hidAny() ? kRepaintMilliseconds : 0;
    QTimer::singleShot(wait, [native, hidden, gone = std::move(gone), done = std::move(done)]() mutable {
        shotSource().grabRoot(native, std::move(gone), [hidden, done](GrabOutcome outcome) {
            hidden->restore();
            done(resultOf(std::move(outcome), QString()));
        });
    });
}

} // namespace

void display(std::uint32_t displayId, Done done)
{
    const std::vector<Platform::ScreenInfo> screens = Platform::Screens::list();
    if (screens.empty()) {
        fail(done, tx("nenhuma tela encontrada"));
        return;
    }
    const Platform::ScreenInfo* screen = &screens.front();
    for (const auto& s : screens)
        if (s.displayId == displayId) {
            screen = &s;
            break;
        }
    const QuilmoCore::Rect whole(0, 0, screen->frame.width(), screen->frame.height());
    grabRootWithoutOwnWindows(CapturePixels::nativeRect(*screen, whole), std::move(done));
}

void window(std::uint32_t windowId, Done done)
{
    shotSource().grabWindow(windowId, [done = std::move(done)](GrabOutcome outcome) {
        ShotResult result = resultOf(std::move(outcome), tx("a janela foi fechada"));
        // Never under two pixels a side, as for every still.
        if (result.image && (result.image->width() < 2 || result.image->height() < 2))
            result.image =
                result.image->scaled(std::max(2, result.image->width()), std::max(2, result.image->height()));
        done(std::move(result));
    });
}

void area(const Platform::ScreenInfo& screen, const QuilmoCore::Rect& rect, Done done)
{
    const std::optional<QuilmoCore::Rect> source = CapturePixels::areaSource(screen, rect);
    if (!source) {
        QTimer::singleShot(0, [done = std::move(done)] { done({std::nullopt, std::nullopt}); });
        return;
    }
    // The screen as it is now: it may have been unplugged or moved since the drag.
    const std::vector<Platform::ScreenInfo> screens = Platform::Screens::list();
    const Platform::ScreenInfo* current = nullptr;
    for (const auto& s : screens)
        if (s.displayId == screen.displayId) {
            current = &s;
            break;
        }
    if (!current) {
        fail(done, tx("a tela da área não foi encontrada"));
        return;
    }
    grabRootWithoutOwnWindows(CapturePixels::nativeRect(*current, *source), std::move(done));
}

} // namespace Quilmo::Screenshot
