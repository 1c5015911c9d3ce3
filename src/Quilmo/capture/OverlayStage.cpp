/*
 * Gives the screens to one session at a time and brings its overlays up with the keyboard on one
 * of them. With a compositor they show at once; otherwise a still of each screen is grabbed first
 * and the last answer shows them all. Overlays report their window ids as they leave, and these
 * are kept briefly for the next grab to collect. Timers and grab callbacks hang on context_, so
 * they do not outlive the stage.
 */
#include "capture/OverlayStage.h"

#include "capture/CaptureServices.h"
#include "capture/OverlaySession.h"
#include "grab/CaptureBackend.h"

#include <QDateTime>
#include <QTimer>

namespace Quilmo {

OverlayStage::OverlayStage(Platform::CaptureBackend& backend, CaptureServices& services)
    : backend_(backend), services_(services)
{}

bool OverlayStage::compositing() const
{
    return backend_.compositing();
}

void OverlayStage::claim(OverlaySession* session)
{
    // Cancelling a running holder closes it, which calls release and clears holder_, so the new
    // holder is stored only afterwards. A session that claims again while holding is not
    // cancelled.
    if (holder_ && holder_ != session)
        holder_->cancel();
    holder_ = session;
}

void OverlayStage::release(OverlaySession* session)
{
    // A session that no longer holds the stage may still close; it must not push out the current
    // holder.
    if (holder_ == session)
        holder_ = nullptr;
}

CaptureOverlay* OverlayStage::keyOverlay(const OverlayList& overlays) const
{
    // Kept in a local because `under` points into this vector.
    const std::vector<Platform::ScreenInfo> screens = services_.screens();
    const Platform::ScreenInfo* under = Platform::Screens::screenContaining(screens, services_.pointer());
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

void OverlayStage::showAll(const OverlayList& overlays)
{
    for (const auto& overlay : overlays)
        if (overlay) {
            // Set before showing, since leave reports the id only of a visible overlay that has a
            // notice.
            overlay->setLeaveNotice([this](std::uint32_t id) { noteHidden(id); });
            overlay->showOverScreen();
        }
    if (CaptureOverlay* key = keyOverlay(overlays))
        key->takeKeyboard();
}

void OverlayStage::present(const OverlayList& shown)
{
    // A copy: an answer may end the session, and its list with it, while this goes through it.
    const OverlayList overlays = shown;
    if (overlays.empty())
        return;
    if (compositing()) {
        showAll(overlays);
        return;
    }
    // Shared by all the grab callbacks, which run after this function may have returned. With
    // three screens the count goes 3, 2, 1, 0, and the callback that reaches 0 decides for all of
    // them.
    auto remaining = std::make_shared<int>(static_cast<int>(overlays.size()));
    auto denied = std::make_shared<bool>(false);
    for (const auto& overlay : overlays) {
        if (!overlay) {
            // A null entry gets no grab, so it is counted off here; otherwise the count would
            // never reach zero.
            --*remaining;
            continue;
        }
        QPointer<CaptureOverlay> target = overlay;
        backend_.grabArea(overlay->screen().nativeGeometry, {}, &context_,
                          [this, target, overlays, remaining, denied](Platform::GrabOutcome outcome) {
                              // A grab that fails for another reason leaves this overlay without a
                              // still, and the others still show. One denial is enough to stop
                              // them all.
                              if (target && outcome.ok())
                                  target->setBackdrop(std::move(outcome.image));
                              *denied = *denied || outcome.failure == Platform::GrabFailure::Denied;
                              if (--*remaining != 0)
                                  return;
                              // Shown together, once every still is in; an ended session has
                              // no overlays left. When the system would not let us read the
                              // screen, the selection ends before it shows and the user is told
                              // how to allow it.
                              if (*denied) {
                                  endDenied(overlays);
                                  return;
                              }
                              showAll(overlays);
                          });
    }
    if (*remaining == 0)
        showAll(overlays);
}

// Told before the session ends, so the capture that opened it stays busy until the alert is
// dismissed.
void OverlayStage::endDenied(const OverlayList& overlays)
{
    services_.explainPermission();
    // The session may have ended, or another may have opened, while the alert was up. Comparing
    // the lists makes sure only the session that was refused is cancelled.
    if (holder_ && !overlays.empty() && holder_->overlays() == overlays)
        holder_->cancel();
}

void OverlayStage::keepKeyboard()
{
    // The holder is looked up when each timer fires, so an ended session is skipped and a newer
    // one gets the keyboard. An overlay still waiting for its still is not visible, and
    // takeKeyboard ignores it.
    for (const int ms : {100, 300})
        QTimer::singleShot(ms, &context_, [this] {
            if (!holder_)
                return;
            if (CaptureOverlay* key = keyOverlay(holder_->overlays()))
                key->takeKeyboard();
        });
}

std::shared_ptr<void> OverlayStage::keepWindowContents()
{
    return backend_.keepWindowContents();
}

void OverlayStage::releaseLater(std::shared_ptr<void> kept)
{
    // Runs on a later turn of the event loop, after the session's finish has closed it and called
    // its callback, so the contents are still held while that callback starts a grab.
    if (kept)
        QTimer::singleShot(0, &context_, [kept = std::move(kept)]() mutable { kept.reset(); });
}

void OverlayStage::noteHidden(std::uint32_t window)
{
    if (window)
        justHidden_.push_back({window, QDateTime::currentMSecsSinceEpoch()});
}

std::vector<std::uint32_t> OverlayStage::takeJustHidden()
{
    constexpr qint64 kFreshMs = 2000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::vector<std::uint32_t> ids;
    // An id hidden at 1000 ms is still returned at 3000 and dropped at 3001. The list is then
    // emptied, stale ids included.
    for (const Hidden& h : justHidden_)
        if (now - h.at <= kFreshMs)
            ids.push_back(h.window);
    justHidden_.clear();
    return ids;
}

} // namespace Quilmo
