/*
 * Checks how a frame grid turns monotonic nanoseconds into numbered slots counted from a start
 * time, and how a reader that falls behind is sent on to the current slot. Both tests use plain
 * tables, one case per row.
 */
#include "recording/FrameGrid.h"

#include <gtest/gtest.h>

using QuilmoCore::FrameGrid;

namespace {
constexpr qint64 ms = 1'000'000;
constexpr qint64 start = 5'000 * ms; // any point of the monotonic clock
} // namespace

TEST(FrameGrid, SlotsLieOnTheGridOfTheStart)
{
    const FrameGrid grid(60, start);
    struct Case {
        qint64 atNs;
        qint64 slot;
    };
    // clang-format off
    const Case cases[] = {
        {start, 0}, {start + 16 * ms, 0}, {start + 16'667'000, 1}, {start + 1000 * ms - 1, 59},
        {start + 1000 * ms, 60}, {start + 3'600'000 * ms, 216'000}, {start - 1, -1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(grid.slotAt(c.atNs), c.slot) << c.atNs - start;
    // The round trip needs slot starts rounded up to whole nanoseconds: at 60 a second slot 1
    // begins at 16,666,666.67 ns, and 16,666,666 still lies in slot 0.
    for (qint64 k : {0, 1, 59, 60, 61, 1'000'003})
        EXPECT_EQ(grid.slotAt(grid.slotStartNs(k)), k) << k;
    // One frame a second for a sound-only carrier.
    EXPECT_EQ(FrameGrid(1, start).slotStartNs(1) - start, 1000 * ms);
}

TEST(FrameGrid, ALateReadSkipsAndCountsTheSlotsItMissedWithoutBunching)
{
    const FrameGrid grid(60, start);
    struct Case {
        const char* what;
        qint64 done;
        qint64 nowNs;
        qint64 next;
        qint64 missed;
    };
    // clang-format off
    const Case cases[] = {
        {"on time: wait for the next slot",               0, start + 5 * ms,   1, 0},
        {"inside the next slot: read it now",             0, start + 20 * ms,  1, 0},
        {"two slots wholly passed",                       0, start + 50 * ms,  3, 2},
        {"a second's stall",                             10, start + 1200 * ms, 72, 61},
    };
    // clang-format on
    for (const auto& c : cases) {
        // After slot 10, a read at 1200 ms lands in slot 72, so slots 11 to 71 are missed: 72 - 10
        // - 1 = 61.
        const auto n = grid.after(c.done, c.nowNs);
        EXPECT_EQ(n.slot, c.next) << c.what;
        EXPECT_EQ(n.missed, c.missed) << c.what;
    }
}
