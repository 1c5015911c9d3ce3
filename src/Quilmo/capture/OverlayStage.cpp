#include "capture/OverlayStage.h"

#include "capture/ShotSource.h"
#include "grab/StillGrabber.h"
#include "x11/Compositor.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QTimer>
#include <memory>

namespace Quilmo::OverlayStage {

bool compositing()
{
    // The offscreen platform of the tests composes everything.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return Platform::X11::compositorRunning();
}

CaptureOverlay* keyOverlay(const OverlayList& overlays)
{
    const std::vector<Platform::ScreenInfo> screens = Platform::Screens::list();
    const Platform::ScreenInfo* under =
        Platform::Screens::screenContaining(screens, Platform::Screens::pointerLocation());
    CaptureOverlay* first = nullptr;
    for (const auto& overlay : overlays) {
        if (!overlay)
            continue;
        if (!first)
            first = overlay;
        if (under && overlay->screen().displayId == under->displayId)
            return overlay;
    }
    return first;
}

void focusKey(const OverlayList& overlays)
{
    if (CaptureOverlay* key = keyOverlay(overlays))
        key->takeKeyboard();
}

namespace {
void showAll(const OverlayList& overlays)
{
    for (const auto& overlay : overlays)
        if (overlay)
            overlay->showOverScreen();
    focusKey(overlays);
}
} // namespace

void present(const OverlayList& overlays)
{
    if (overlays.empty())
        return;
    if (compositing()) {
        showAll(overlays);
        return;
    }
    auto remaining = std::make_shared<int>(static_cast<int>(overlays.size()));
    for (const auto& overlay : overlays) {
        if (!overlay) {
            --*remaining;
            continue;
        }
        QPointer<CaptureOverlay> target = overlay;
        shotSource().grabRoot(overlay->screen().nativeGeometry, {}, [target, overlays, remaining](GrabOutcome outcome) {
            if (target && outcome.image)
                target->setBackdrop(*outcome.image);
            // Shown together, once every still is in; an ended selection has no overlays left.
            if (--*remaining == 0)
                showAll(overlays);
        });
    }
    if (*remaining == 0)
        showAll(overlays);
}

std::shared_ptr<void> keepWindowContents()
{
    // A compositing manager keeps every window's pixels already; redirecting them a second time
    // would have the server blend translucent overlays onto the manager's picture.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || compositing())
        return nullptr;
    return std::make_shared<Platform::KeptWindowContents>(Platform::StillGrabber::keepWindowContents());
}

void releaseLater(std::shared_ptr<void> kept)
{
    if (kept)
        QTimer::singleShot(0, qApp, [kept = std::move(kept)]() mutable { kept.reset(); });
}

namespace {
struct Hidden {
    std::uint32_t window;
    qint64 at;
};
std::vector<Hidden>& hiddenList()
{
    static std::vector<Hidden> list;
    return list;
}
} // namespace

void noteHidden(std::uint32_t window)
{
    if (window)
        hiddenList().push_back({window, QDateTime::currentMSecsSinceEpoch()});
}

std::vector<std::uint32_t> takeJustHidden()
{
    constexpr qint64 kFreshMs = 2000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::vector<std::uint32_t> ids;
    for (const Hidden& h : hiddenList())
        if (now - h.at <= kFreshMs)
            ids.push_back(h.window);
    hiddenList().clear();
    return ids;
}

void keepKeyboard(std::function<OverlayList()> current)
{
    for (const int ms : {100, 300})
        QTimer::singleShot(ms, qApp, [current] {
            const OverlayList overlays = current();
            if (!overlays.empty())
                focusKey(overlays);
        });
}

} // namespace Quilmo::OverlayStage
