/*
 * Runs one pick over a snapshot of the window list. pick() raises an overlay for each screen,
 * their pointer moves come back to update(), which looks up the topmost window in the snapshot,
 * and a press ends the session with the highlighted id.
 */
#include "capture/WindowPicker.h"

#include "capture/CaptureServices.h"
#include "capture/PickerOverlay.h"
#include "grab/CaptureBackend.h"

#include <unistd.h>

namespace Quilmo {

void WindowPicker::pick(Done done)
{
    // Taken before the overlays exist, so they are never in it.
    windows_ = stage().backend().windows();
    highlighted_.reset();
    const bool translucent = stage().compositing();
    OverlayList overlays;
    for (const Platform::ScreenInfo& screen : stage().services().screens())
        overlays.emplace_back(new PickerOverlay(screen, translucent, *this));
    begin(std::move(done), std::move(overlays));
    // The pointer may already rest on a window, so the first highlight does not wait for a move.
    // Skipped when begin() left no session running.
    if (running())
        update(stage().services().pointer());
}

void WindowPicker::update(QuilmoCore::Point p)
{
    const auto screens = stage().services().screens();
    const double h = screens.empty() ? 0 : screens.front().frame.height();
    const auto id = QuilmoCore::WindowHit::topmost(QuilmoCore::WindowHit::topLeft(p, h), windows_,
                                                   static_cast<std::int32_t>(::getpid()));
    std::optional<Highlight> next;
    if (id)
        for (const auto& w : windows_)
            if (w.id == *id) {
                next = Highlight{w.id, QuilmoCore::WindowHit::globalRect(w.frame, h)};
                break;
            }
    // Pointer moves within the same window cause no repaint; only a different id, a different
    // rectangle, or a highlight that appears or goes does.
    const bool changed = next.has_value() != highlighted_.has_value() ||
                         (next && (next->id != highlighted_->id || !(next->rect == highlighted_->rect)));
    highlighted_ = next;
    if (changed)
        for (const auto& o : overlays())
            if (o)
                o->update();
}

void WindowPicker::finishWithHighlight()
{
    if (!running())
        return;
    // Copied before the reset, so the id survives for finish(). Without a highlight the session
    // ends with an empty answer.
    const auto h = highlighted_;
    highlighted_.reset();
    finish(h ? std::optional<std::uint32_t>(h->id) : std::nullopt);
}

std::vector<PickerOverlay*> WindowPicker::pickerOverlays() const
{
    return overlaysAs<PickerOverlay>();
}

} // namespace Quilmo
