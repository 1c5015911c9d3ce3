#pragma once

// Still images of the screen for the capture commands, grabbed on a worker thread with its own
// X connection; answers come back on the receiver's (main) thread.
//
// Usage (main thread):
//   // When an overlay or picker opens: keep window contents in the server until the grab is done,
//   // so hiding our windows reveals finished pixels and covered windows can be read whole.
//   auto kept = Platform::StillGrabber::keepWindowContents();
//   ...
//   // Hide our overlays (and pins, editors) first, then pass their X ids: the worker waits until
//   // the server and the window manager have really taken them off the screen.
//   ticket = Platform::StillGrabber::grabRoot(rootPixels, this, [this](Platform::GrabOutcome o) {...},
//                                             {overlay->winId()});
//   ticket = Platform::StillGrabber::grabWindow(windowId, this, done); // decorations, no shadow
//   ticket.cancel(); // an answer no longer wanted is dropped; so is one for a destroyed receiver
//
// Root pixels of a global rectangle: RootPixels::fromGlobal (screens/RootPixels.h). Our own
// windows are kept out of display and area images by the caller hiding them around the grab;
// the grabber only makes that exact (a round trip on Qt's connection, the wait for the window
// manager, and a settle of two frames when a compositing manager repaints on its own).

#include "grab/GrabOutcome.h"

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// Cancels the answer of one grab. Copies share the same request.
class GrabTicket {
public:
    GrabTicket() = default;
    explicit GrabTicket(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
    void cancel()
    {
        if (cancelled_)
            cancelled_->store(true);
    }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

// While one of these lives, the server keeps every top-level window's contents (nested).
class KeptWindowContents {
public:
    KeptWindowContents();
    ~KeptWindowContents();
    KeptWindowContents(KeptWindowContents&& other) noexcept;
    KeptWindowContents& operator=(KeptWindowContents&& other) noexcept;
    KeptWindowContents(const KeptWindowContents&) = delete;
    KeptWindowContents& operator=(const KeptWindowContents&) = delete;
    void release();

private:
    bool active_ = false;
};

namespace StillGrabber {

using Done = std::function<void(GrabOutcome)>;

// X root pixels, clipped to the root. justHidden: X ids of our windows hidden for this grab.
GrabTicket grabRoot(const QRect& rootPixels, QObject* receiver, Done done, std::vector<std::uint32_t> justHidden = {});
// A client window (as listed by WindowList) with its manager's decorations.
GrabTicket grabWindow(std::uint32_t window, QObject* receiver, Done done);
[[nodiscard]] KeptWindowContents keepWindowContents();

// The X server to grab from; empty (the default) means $DISPLAY. Takes effect for later grabs.
void setDisplayName(const QByteArray& name);

} // namespace StillGrabber
} // namespace Platform
