#include "recording/FrameGrid.h"

#include <algorithm>

namespace QuilmoCore {

namespace {
constexpr qint64 kNsPerSecond = 1'000'000'000;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

FrameGrid::FrameGrid(int framesPerSecond, qint64 startNs) : fps_(std::max(1, framesPerSecond)), startNs_(startNs) {}

qint64 FrameGrid::slotAt(qint64 nowNs) const
{
    // (now - start) * fps / 1e9 without overflow for any real recording length.
    const qint64 elapsed = nowNs - startNs_;
    const qint64 whole = floorDiv(elapsed, kNsPerSecond);
    const qint64 rest = elapsed - whole * kNsPerSecond;
    return whole * fps_ + rest * fps_ / kNsPerSecond;
}

qint64 FrameGrid::slotStartNs(qint64 slot) const
{
    const qint64 whole = floorDiv(slot, fps_);
    const qint64 rest = slot - whole * fps_;
    // Rounded up, so slotAt(slotStartNs(k)) == k.
    return startNs_ + whole * kNsPerSecond + (rest * kNsPerSecond + fps_ - 1) / fps_;
}

FrameGrid::Next FrameGrid::after(qint64 done, qint64 nowNs) const
{
    const qint64 wanted = done + 1;
    const qint64 current = slotAt(nowNs);
    if (current < wanted)
        return {wanted, 0};
    // Inside a slot that has begun, reading now is still that slot; the ones wholly passed are missed.
    return {current, current - wanted};
}

} // namespace QuilmoCore
