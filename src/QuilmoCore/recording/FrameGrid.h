#pragma once

#include <QtGlobal>

namespace QuilmoCore {

// The fixed grid of frame slots of a recording: slot k starts at start + k / fps on the
// monotonic clock. A frame is stamped with its slot, so its time in the movie is exact however
// late it was read; a slot the capture could not reach in time is skipped, never bunched.
class FrameGrid {
public:
    FrameGrid(int framesPerSecond, qint64 startNs);

    int framesPerSecond() const { return fps_; }
    qint64 startNs() const { return startNs_; }
    // The slot that holds the moment (negative before the start).
    qint64 slotAt(qint64 nowNs) const;
    qint64 slotStartNs(qint64 slot) const;

    struct Next {
        qint64 slot = 0;   // the slot to take next
        qint64 missed = 0; // slots passed over because the capture fell behind
    };
    // After the work of slot `done` ended at nowNs: the next slot to read (wait for its start when
    // it lies ahead; read at once when it has begun) and how many slots passed wholly unread.
    Next after(qint64 done, qint64 nowNs) const;

private:
    int fps_;
    qint64 startNs_;
};

} // namespace QuilmoCore
