#include "geometry/ScreenGeometry.h"

#include <gtest/gtest.h>

using namespace QuilmoCore;

// Display-local space has its origin at the display's top-left, y down, whatever the display's
// place in the global y-up space.
TEST(ScreenGeometry, ConvertsGlobalRectanglesToDisplayLocal)
{
    struct Case {
        const char* name;
        Rect frame;
        Rect global;
        Rect local;
    };
    const Case cases[] = {
        {"primary", Rect(0, 0, 1920, 1080), Rect(0, 1070, 10, 10), Rect(0, 0, 10, 10)},
        {"primary bottom-left corner", Rect(0, 0, 1920, 1080), Rect(0, 0, 10, 10), Rect(0, 1070, 10, 10)},
        {"right of primary, lower", Rect(1920, -200, 1280, 1024), Rect(1920, -200, 100, 50), Rect(0, 974, 100, 50)},
        {"left of and above primary", Rect(-1280, 1080, 1280, 1024), Rect(-1280, 2094, 20, 10), Rect(0, 0, 20, 10)},
        {"negative size is standardised", Rect(0, 0, 800, 600), Rect(110, 60, -100, -50), Rect(10, 540, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((ScreenGeometry{c.frame, 1}.toDisplayLocal(c.global)), c.local);
    }
}
