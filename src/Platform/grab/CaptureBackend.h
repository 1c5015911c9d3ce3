#pragma once

// Where still captures come from: one implementation per display system, picked once at start-up
// (CaptureBackends.h). Nothing here names the display system, so the capture flow above works
// with any of them and tests put a fake in its place.
//
// Usage (main thread): `backend.grabArea(pixels, hiddenIds, this, [](Platform::GrabOutcome o) {...});`
// Every answer comes later on the main thread, and never for a receiver that is gone.

#include "grab/GrabOutcome.h"
#include "grab/GrabTicket.h"
#include "windows/WindowHit.h"

#include <QObject>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

struct CaptureCapabilities {
    bool coveredWindowsWhole = false; // a window grab gives the parts other windows cover
    bool permissionToAsk = false;     // capture needs the user's leave, asked for by the system
    bool windowListAvailable = false; // other programs' windows can be listed for the picker
};

class CaptureBackend {
public:
    using Done = std::function<void(GrabOutcome)>;
    virtual ~CaptureBackend() = default;

    virtual CaptureCapabilities capabilities() const = 0;
    // Whether overlays can be translucent right now (a compositing manager runs).
    virtual bool compositing() const = 0;

    // Device pixels of the desktop (a whole display is the area of its screen's native geometry).
    // justHidden: ids of our windows just taken off the screen; the grab waits until they are gone.
    virtual GrabTicket grabArea(const QRect& devicePixels, std::vector<std::uint32_t> justHidden, QObject* receiver,
                                Done done) = 0;
    // One window of another program whole, its decorations included.
    virtual GrabTicket grabWindow(std::uint32_t windowId, QObject* receiver, Done done) = 0;
    // The windows on screen, front-most first, frames in top-left global points.
    virtual QuilmoCore::WindowList windows() = 0;
    // While the handle lives, a window an overlay covers can still be read whole; null when
    // nothing needs keeping.
    virtual std::shared_ptr<void> keepWindowContents() = 0;
    // Gets the first grab's costs (thread, connection, buffers) out of the way.
    virtual void warmUp(const QRect& devicePixels) = 0;
};

} // namespace Platform
