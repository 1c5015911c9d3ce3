#pragma once

// One X connection of our own that reads pixels: MIT-SHM GetImage of the root (plain GetImage
// when the server has no shared memory for us), and whole windows from their XComposite pixmaps.
// Synchronous and not thread-safe: use one per thread. The program goes through StillGrabber,
// which runs one of these on its worker thread; tests and benchmarks use it directly.
//
// Usage: `GrabConnection g(":1"); auto outcome = g.grabRoot(QRect(0, 0, 1920, 1080));`

#include "grab/GrabOutcome.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class GrabConnection {
public:
    // An empty name means $DISPLAY.
    explicit GrabConnection(const QByteArray& displayName = {});
    ~GrabConnection();
    GrabConnection(const GrabConnection&) = delete;
    GrabConnection& operator=(const GrabConnection&) = delete;

    bool connected() const;
    bool usesSharedMemory() const;
    QSize rootSize() const;

    // The root pixels of the rectangle, clipped to the root. Row 0 of the image is the top row.
    GrabOutcome grabRoot(const QRect& rootPixels);
    // The client window with its decorations (and without client-side shadows), covered parts
    // included. Freshly redirected windows get a moment to repaint first, unless contents are kept.
    GrabOutcome grabWindow(std::uint32_t window);

    // While kept, the server holds every top-level window's contents off screen, so a window we
    // unmap reveals finished pixels at once and covered windows can be read whole. Nested.
    void keepWindowContents(bool keep);
    // Waits (at most timeoutMs) until each of the windows is unmapped and its frame is gone too.
    void waitUntilUnmapped(const std::vector<std::uint32_t>& windows, int timeoutMs = 250);
    // Whether a compositing manager runs on the screen (then it repaints after an unmap on its
    // own schedule).
    bool compositorRunning();

    // Gives the pages of the kept shared-memory segments back to the system while no image uses
    // them; the segments stay attached, so the next grab only faults its pages in again. True
    // when a segment still held by an image kept its pages (ask again later).
    bool releaseIdlePages();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
