/*
 * Checks the mapping between Qt's y-down screen space and a y-up global space whose origin is the
 * primary screen's bottom-left corner, in both directions, for rectangles and points. It also
 * checks that display ids follow the screen's name, and that the live list starts with the
 * primary, where the hit test then finds a point.
 */
#include "screens/Screens.h"

#include <gtest/gtest.h>

using namespace Platform::Screens;
using QuilmoCore::Point;
using QuilmoCore::Rect;

TEST(Screens, ConversionToGlobalSpaceUsesThePrimaryScreen)
{
    // The root's corner is not the primary's: a secondary monitor sits left of and above it.
    const QRectF primary(1280, 300, 1920, 1080);
    struct Case {
        QRectF qt;
        Rect global;
    };
    // Global y is measured up from the primary's bottom edge, 300 + 1080 = 1380. The second case
    // ends at Qt y 1024, so its global y is 1380 - 1024 = 356, and its x is 0 - 1280 = -1280.
    const Case cases[] = {
        {primary, Rect(0, 0, 1920, 1080)},
        {QRectF(0, 0, 1280, 1024), Rect(-1280, 356, 1280, 1024)}, // left and above
        {QRectF(3200, 300, 1920, 1080), Rect(1920, 0, 1920, 1080)},
        {QRectF(1280, 1380, 800, 600), Rect(0, -600, 800, 600)}, // below
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rectToGlobal(c.qt, primary), c.global);
        EXPECT_EQ(rectFromGlobal(c.global, primary), c.qt);
    }
    EXPECT_EQ(toGlobal(QPointF(1280, 1380), primary), (Point{0, 0})); // bottom-left of the primary
    EXPECT_EQ(fromGlobal(Point{10, 1080}, primary), QPointF(1290, 300));
}

TEST(Screens, DisplayIdentifiersAreStable)
{
    EXPECT_EQ(displayIdForName(QStringLiteral("DP-1")), displayIdForName(QStringLiteral("DP-1")));
    EXPECT_NE(displayIdForName(QStringLiteral("DP-1")), displayIdForName(QStringLiteral("DP-2")));
    EXPECT_EQ(displayIdForName(QString()), 2166136261u);
}

TEST(Screens, TheOffscreenListPutsThePrimaryFirst)
{
    const auto screens = list();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front().frame.origin, (Point{0, 0}));
    EXPECT_GT(screens.front().scale, 0);
    const auto* hit = screenContaining(screens, Point{1, 1});
    EXPECT_EQ(hit, &screens.front());
    EXPECT_EQ(screenContaining(screens, Point{-100000, -100000}), nullptr);
}
