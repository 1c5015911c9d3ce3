#include "capture/CapturePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quilmo;
using QuilmoCore::Point;
using QuilmoCore::Rect;

namespace {

Platform::ScreenInfo screen(Rect frame, double scale, QRect native, std::uint32_t id = 1)
{
    Platform::ScreenInfo s;
    s.frame = frame;
    s.scale = scale;
    s.nativeGeometry = native;
    s.displayId = id;
    return s;
}

TEST(CapturePixels, SideTruncatesAndNeverGoesUnderTwo)
{
    struct Case {
        double points, scale;
        int pixels;
    };
    const Case cases[] = {
        {1, 1, 2},     {2, 1, 2},       {2.99, 1, 2},         {3, 1, 3},       {801, 1, 801},
        {300, 2, 600}, {101.7, 2, 203}, {50.2, 2, 100},       {1440, 2, 2880}, {100.9, 1, 100},
        {0, 2, 2},     {-5, 1, 2},      {std::nan(""), 1, 2}, {1e300, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapturePixels::side(c.points, c.scale), c.pixels) << c.points << " pt at " << c.scale;
}

TEST(CapturePixels, DragRectIsTheSameWhicheverWayTheDragGoes)
{
    const Rect expected(100, 50, 300, 200);
    EXPECT_EQ(CapturePixels::dragRect({100, 50}, {400, 250}), expected);
    EXPECT_EQ(CapturePixels::dragRect({400, 250}, {100, 50}), expected);
    EXPECT_EQ(CapturePixels::dragRect({400, 50}, {100, 250}), expected);
    EXPECT_EQ(CapturePixels::dragRect({100, 250}, {400, 50}), expected);
    // A click without a drag is a rectangle of no size at the click.
    EXPECT_EQ(CapturePixels::dragRect({7, 9}, {7, 9}), Rect(7, 9, 0, 0));
}

TEST(CapturePixels, AreaSourceIsCutToItsScreenAndFlippedToTheTopLeft)
{
    const auto s = screen(Rect(0, 0, 1440, 900), 1, QRect(0, 0, 1440, 900));
    struct Case {
        Rect area;
        std::optional<Rect> source;
    };
    const Case cases[] = {
        {Rect(100, 200, 300, 150), Rect(100, 550, 300, 150)},
        {Rect(400, 350, -300, -150), Rect(100, 550, 300, 150)}, // dragged the other way
        {Rect(1400, 800, 200, 200), Rect(1400, 0, 40, 100)},    // partly off the screen
        {Rect(10, 10, 16, 16), Rect(10, 874, 16, 16)},          // exactly the smallest side
        {Rect(10, 10, 15, 200), std::nullopt},
        {Rect(10, 10, 200, 15.9), std::nullopt},
        {Rect(1430, 10, 100, 100), std::nullopt}, // only 10 points on this screen
        {Rect(2000, 10, 100, 100), std::nullopt}, // another screen
        {Rect(10, 10, 0, 0), std::nullopt},       // a click
    };
    for (const Case& c : cases) {
        const auto got = CapturePixels::areaSource(s, c.area);
        ASSERT_EQ(got.has_value(), c.source.has_value()) << c.area.minX() << "," << c.area.minY();
        if (got) {
            EXPECT_EQ(*got, *c.source);
        }
    }
}

TEST(CapturePixels, NativeRectFollowsEachScreensOriginAndScale)
{
    // The primary at 1920 x 1080 with a 2x screen left of and above it: the root's origin is the
    // corner of both together, so the primary's root pixels start at (3840, 400).
    const auto primary = screen(Rect(0, 0, 1920, 1080), 1, QRect(3840, 400, 1920, 1080), 1);
    const auto secondary = screen(Rect(-1920, 680, 1920, 1080), 2, QRect(0, 0, 3840, 2160), 2);

    EXPECT_EQ(CapturePixels::nativeRect(primary, Rect(0, 0, 1920, 1080)), QRect(3840, 400, 1920, 1080));
    EXPECT_EQ(CapturePixels::nativeRect(primary, Rect(100, 550, 300, 150)), QRect(3940, 950, 300, 150));
    EXPECT_EQ(CapturePixels::nativeRect(secondary, Rect(0, 0, 1920, 1080)), QRect(0, 0, 3840, 2160));
    EXPECT_EQ(CapturePixels::nativeRect(secondary, Rect(10.5, 20.25, 100.7, 50.2)), QRect(21, 40, 201, 100));

    // From a drag on the secondary all the way to its root pixels.
    const auto source = CapturePixels::areaSource(secondary, Rect(-1900, 1700, 300, 40));
    ASSERT_TRUE(source);
    EXPECT_EQ(*source, Rect(20, 20, 300, 40));
    EXPECT_EQ(CapturePixels::nativeRect(secondary, *source), QRect(40, 40, 600, 80));
}

TEST(CapturePixels, ScreenForPointerIsHalfOpenAndFallsBackToTheMainScreen)
{
    const std::vector<Platform::ScreenInfo> screens = {
        screen(Rect(0, 0, 1920, 1080), 1, QRect(0, 1080, 1920, 1080), 1),
        screen(Rect(0, 1080, 1920, 1080), 1, QRect(0, 0, 1920, 1080), 2), // above the primary
    };
    EXPECT_EQ(CapturePixels::screenForPointer(screens, {5, 5})->displayId, 1u);
    // On the primary's top edge the pointer is on the screen above.
    EXPECT_EQ(CapturePixels::screenForPointer(screens, {5, 1080})->displayId, 2u);
    EXPECT_EQ(CapturePixels::screenForPointer(screens, {0, 0})->displayId, 1u);
    // Outside every screen: the main screen.
    EXPECT_EQ(CapturePixels::screenForPointer(screens, {1920, 10})->displayId, 1u);
    EXPECT_EQ(CapturePixels::screenForPointer({}, {1, 1}), nullptr);
}

} // namespace
