/*
 * Checks which points a rectangle holds and how rectangles combine, including negative sizes,
 * empty results and the null rectangle. Null is a distinct outcome: disjoint rectangles give it,
 * while touching ones give a rectangle of zero width.
 */
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

using QuilmoCore::Point;
using QuilmoCore::Rect;

TEST(Rect, ContainmentIsHalfOpen)
{
    const Rect r(10, 20, 100, 50);
    struct Case {
        Point p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},                              // minimum corner
        {{109.999, 69.999}, true}, {{110, 40}, false}, // maximum x edge
        {{50, 70}, false},                             // maximum y edge
        {{9.999, 40}, false},      {{50, 19.999}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A rectangle given with negative sizes holds the same points once standardised.
    EXPECT_TRUE(Rect(110, 70, -100, -50).contains(Point{10, 20}));
    // With zero width the half-open range from 0 to 0 holds no x, so even a point on the edge is
    // outside.
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains(Point{0, 5}));
}

TEST(Rect, OperationsFollowThePlatformRules)
{
    const Rect a(0, 0, 100, 100);
    EXPECT_EQ(a.intersected(Rect(50, 60, 100, 100)), Rect(50, 60, 50, 40));
    EXPECT_TRUE(a.intersected(Rect(200, 200, 10, 10)).isNull());
    EXPECT_EQ(a.intersected(Rect(100, 0, 10, 10)), Rect(100, 0, 0, 10)); // touching edges
    EXPECT_FALSE(a.intersects(Rect(100, 0, 10, 10)));
    EXPECT_EQ(a.united(Rect(150, -10, 10, 10)), Rect(0, -10, 160, 110));
    // Null adds nothing to a union; it does not count as a point at the origin.
    EXPECT_EQ(Rect::null().united(a), a);
    EXPECT_EQ(a.insetBy(10, 20), Rect(10, 20, 80, 60));
    // Taking 60 from each side of a width of 100 would leave -20, which becomes null, not a
    // negative size.
    EXPECT_TRUE(a.insetBy(60, 0).isNull());
    EXPECT_EQ(a.offsetBy(-5, 7), Rect(-5, 7, 100, 100));
    EXPECT_EQ(Rect(30, 40, -20, -10).standardized(), Rect(10, 30, 20, 10));
    EXPECT_TRUE(Rect::null().isNull());
    EXPECT_TRUE(Rect::null().offsetBy(3, 3).isNull());
    EXPECT_TRUE(a.contains(Rect(0, 0, 100, 100)));
    EXPECT_FALSE(a.contains(Rect(1, 1, 100, 10)));
}
