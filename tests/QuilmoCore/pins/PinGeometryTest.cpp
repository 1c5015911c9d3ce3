#include "pins/PinGeometry.h"

#include <gtest/gtest.h>

using namespace QuilmoCore;
namespace G = QuilmoCore::PinGeometry;

namespace {
void expectRect(const Rect& actual, const Rect& expected, double eps = 1e-9)
{
    EXPECT_NEAR(actual.minX(), expected.minX(), eps);
    EXPECT_NEAR(actual.minY(), expected.minY(), eps);
    EXPECT_NEAR(actual.width(), expected.width(), eps);
    EXPECT_NEAR(actual.height(), expected.height(), eps);
}
const Rect kVisible{0, 0, 1440, 875};
} // namespace

TEST(PinGeometry, NaturalSizeDividesByScaleOfAtLeastOne)
{
    struct Case {
        Size pixels;
        double scale;
        Size points;
    } cases[] = {
        {{2880, 1800}, 2, {1440, 900}},
        {{2880, 1800}, 0.5, {2880, 1800}},
        {{2880, 1800}, 0, {2880, 1800}},
        {{300, 150}, 1.5, {200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::naturalSize(c.pixels, c.scale), c.points) << c.scale;
}

TEST(PinGeometry, StartFrameCentresCascadesAndWraps)
{
    struct Case {
        Size natural;
        int index;
        Rect frame;
    } cases[] = {
        {{400, 300}, 0, {520, 287.5, 400, 300}},
        {{400, 300}, 1, {544, 263.5, 400, 300}},
        {{400, 300}, 2, {568, 239.5, 400, 300}},
        {{400, 300}, 8, {520, 287.5, 400, 300}},
        {{400, 300}, 9, {544, 263.5, 400, 300}},
        // Larger than 70 %: f = min(1008 / 2000, 1, 612.5 / 1000) = 0.504.
        {{2000, 1000}, 0, {216, 185.5, 1008, 504}},
        // Zero in either direction: the size is left as it is.
        {{0, 300}, 0, {720, 287.5, 0, 300}},
    };
    for (const Case& c : cases)
        expectRect(G::startFrame(c.natural, kVisible, c.index), c.frame);
}

TEST(PinGeometry, StartFrameNeverLargerThanSeventyPercentOrNatural)
{
    // An enormous image (a 30000 px wide strip) must not make a giant window.
    const Rect frame = G::startFrame({30000, 20000}, kVisible, 0);
    EXPECT_LE(frame.width(), kVisible.width() * 0.7 + 1e-9);
    EXPECT_LE(frame.height(), kVisible.height() * 0.7 + 1e-9);
    EXPECT_NEAR(frame.width() / frame.height(), 1.5, 1e-9);
    EXPECT_EQ(G::startFrame({100, 50}, kVisible, 0).size, (Size{100, 50}));
}

TEST(PinGeometry, StartFrameIsPushedBackInsideSmallVisibleFrame)
{
    const Rect small{100, 200, 300, 200};
    for (int index = 0; index < 8; ++index) {
        const Rect f = G::startFrame({200, 130}, small, index);
        EXPECT_LE(f.maxX(), small.maxX() + 1e-9) << index;
        EXPECT_GE(f.minY(), small.minY() - 1e-9) << index;
    }
    const Rect last = G::startFrame({200, 130}, small, 7);
    EXPECT_DOUBLE_EQ(last.maxX(), small.maxX());
    EXPECT_DOUBLE_EQ(last.minY(), small.minY());
}

TEST(PinGeometry, ZoomTable)
{
    struct Case {
        Rect frame;
        double factor;
        Point anchor;
        Size natural;
        Rect expected;
    } cases[] = {
        // k = 1 keeps size and anchor.
        {{10, 20, 100, 50}, 1, {30, 40}, {100, 50}, {10, 20, 100, 50}},
        // Upper limit 4×.
        {{0, 0, 100, 50}, 10, {0, 0}, {100, 50}, {0, 0, 400, 200}},
        // Shorter side already below 60: lower = min(1, 60/50) = 1.
        {{0, 0, 100, 50}, 0.1, {0, 0}, {100, 50}, {0, 0, 100, 50}},
        // The shorter side stops at 60 points: zoom 0.3.
        {{0, 0, 400, 200}, 0.1, {0, 0}, {400, 200}, {0, 0, 120, 60}},
        // Upper limit min(4, 8000 / 3000).
        {{0, 0, 3000, 1000}, 10, {0, 0}, {3000, 1000}, {0, 0, 8000, 8000.0 / 3}},
        // The centre as anchor stays the centre.
        {{100, 100, 200, 100}, 2, {200, 150}, {200, 100}, {0, 50, 400, 200}},
        // Mouse wheel notch down.
        {{0, 0, 400, 200}, 0.95, {0, 0}, {400, 200}, {0, 0, 380, 190}},
        // Beyond a limit after an edge resize: may come back, not go further.
        {{0, 0, 500, 250}, 2, {0, 0}, {100, 50}, {0, 0, 500, 250}},
        {{0, 0, 500, 250}, 0.5, {0, 0}, {100, 50}, {0, 0, 250, 125}},
        // No-ops: zero natural size, zero frame, non-positive factor.
        {{0, 0, 100, 50}, 2, {0, 0}, {0, 50}, {0, 0, 100, 50}},
        {{0, 0, 0, 50}, 2, {0, 0}, {100, 50}, {0, 0, 0, 50}},
        {{0, 0, 100, 50}, 0, {0, 0}, {100, 50}, {0, 0, 100, 50}},
        {{0, 0, 100, 50}, -0.5, {0, 0}, {100, 50}, {0, 0, 100, 50}},
    };
    for (const Case& c : cases)
        expectRect(G::zoomed(c.frame, c.factor, c.anchor, c.natural), c.expected, 1e-6);
}

TEST(PinGeometry, ActualSizeTable)
{
    struct Case {
        Rect frame;
        Size natural;
        Rect expected;
    } cases[] = {
        // Zoomed 2×: natural size on the old centre.
        {{500, 300, 400, 200}, {200, 100}, {600, 350, 200, 100}},
        // Larger than the screen: the largest fitting size, inside the visible frame.
        {{0, 0, 400, 200}, {2880, 1750}, {0, 0, 1440, 875}},
        // The natural frame would leave the visible frame: pushed back inside.
        {{1300, 800, 100, 50}, {400, 200}, {1040, 675, 400, 200}},
        {{0, 0, 100, 50}, {0, 0}, {50, 25, 0, 0}},
    };
    for (const Case& c : cases)
        expectRect(G::actualSize(c.frame, c.natural, kVisible), c.expected, 1e-6);
}
