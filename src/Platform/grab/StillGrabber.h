#pragma once

// Still images of the screen, grabbed on a worker thread with its own X connection; answers come
// back on the receiver's (main) thread. Each grabber owns its thread ("lumzo-grab"), started at
// the first request and stopped with the grabber.
//
// Usage (main thread):
//   Platform::StillGrabber grabber;
//   // When an overlay or picker opens: keep window contents in the server until the grab is done,
//   // so hiding our windows reveals finished pixels and covered windows can be read whole.
//   auto kept = grabber.keepWindowContents();
//   ...
//   // Hide our overlays (and pins, editors) first, then pass their X ids: the worker waits until
//   // the server and the window manager have really taken them off the screen.
//   ticket = grabber.grabRoot(rootPixels, this, [this](Platform::GrabOutcome o) {...}, {overlay->winId()});
//   ticket = grabber.grabWindow(windowId, this, done); // decorations, no shadow
//   ticket.cancel(); // an answer no longer wanted is dropped; so is one for a destroyed receiver
//
// Our own windows are kept out of display and area images by the caller hiding them around the
// grab; the grabber only makes that exact (a round trip on Qt's connection, the wait for the
// window manager, and a settle of two frames when a compositing manager repaints on its own).

#include "grab/GrabOutcome.h"
#include "grab/GrabTicket.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class GrabThread;

// While one of these lives, the server keeps every top-level window's contents (nested). It may
// outlive its grabber: then there is nothing left to release.
class KeptWindowContents {
public:
    KeptWindowContents() = default;
    explicit KeptWindowContents(GrabThread* thread);
    ~KeptWindowContents();
    KeptWindowContents(KeptWindowContents&& other) noexcept;
    KeptWindowContents& operator=(KeptWindowContents&& other) noexcept;
    KeptWindowContents(const KeptWindowContents&) = delete;
    KeptWindowContents& operator=(const KeptWindowContents&) = delete;
    void release();

private:
    QPointer<GrabThread> thread_;
    bool active_ = false;
};

class StillGrabber {
public:
    using Done = std::function<void(GrabOutcome)>;

    // An empty name means $DISPLAY.
    explicit StillGrabber(QByteArray displayName = {});
    ~StillGrabber();
    StillGrabber(const StillGrabber&) = delete;
    StillGrabber& operator=(const StillGrabber&) = delete;

    // X root pixels, clipped to the root. justHidden: X ids of our windows hidden for this grab.
    GrabTicket grabRoot(const QRect& rootPixels, QObject* receiver, Done done,
                        std::vector<std::uint32_t> justHidden = {});
    // A client window (as listed by WindowList) with its manager's decorations.
    GrabTicket grabWindow(std::uint32_t window, QObject* receiver, Done done);
    [[nodiscard]] KeptWindowContents keepWindowContents();

    // Takes effect for later grabs.
    void setDisplayName(const QByteArray& name);

private:
    GrabThread* thread();

    QByteArray displayName_;
    std::unique_ptr<GrabThread> thread_;
};

} // namespace Platform
