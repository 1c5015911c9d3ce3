#pragma once

#include "capture/CaptureOverlay.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class CaptureBackend;
}

namespace Quilmo {

class CaptureServices;
class OverlaySession;

using OverlayList = std::vector<QPointer<CaptureOverlay>>;

// The screens the overlay sessions run on: which session holds them (one at a time), putting
// overlays up with the keyboard on them, and the ids of overlays that just left, for the grab
// that follows to wait for.
class OverlayStage {
public:
    OverlayStage(Platform::CaptureBackend& backend, CaptureServices& services);
    OverlayStage(const OverlayStage&) = delete;
    OverlayStage& operator=(const OverlayStage&) = delete;

    Platform::CaptureBackend& backend() const { return backend_; }
    CaptureServices& services() const { return services_; }

    // Whether overlays can be translucent right now.
    bool compositing() const;

    // Ends the session holding the stage, if another, and gives it to `session`.
    void claim(OverlaySession* session);
    void release(OverlaySession* session);
    OverlaySession* holder() const { return holder_; }

    // Shows the overlays and gives the keyboard to the key one. Without a compositor each overlay
    // first gets a still of its screen, so the overlays appear a grab later.
    void present(const OverlayList& overlays);
    // The key overlay: the first on the screen under the pointer, else the first; null when none.
    CaptureOverlay* keyOverlay(const OverlayList& overlays) const;
    // Gives the keyboard back to the running session's key overlay after 0.1 s and 0.3 s: another
    // program that took the focus just now gets it taken back.
    void keepKeyboard();

    // Held while overlays are up; lets go once the answer's own grab is queued behind it.
    std::shared_ptr<void> keepWindowContents();
    void releaseLater(std::shared_ptr<void> kept);

    // Each id is handed out once, and only for a short while.
    void noteHidden(std::uint32_t window);
    std::vector<std::uint32_t> takeJustHidden();

private:
    void showAll(const OverlayList& overlays);
    void endDenied(const OverlayList& overlays);

    struct Hidden {
        std::uint32_t window;
        qint64 at;
    };
    Platform::CaptureBackend& backend_;
    CaptureServices& services_;
    OverlaySession* holder_ = nullptr;
    std::vector<Hidden> justHidden_;
    QObject context_; // ends the stage's timers and answers with it
};

} // namespace Quilmo
