/*
 * Checks which window lies under a point, and the conversion between the top-left global space of
 * window frames and the bottom-left one, y up, of the pointer. A table drives the choice over
 * lists ordered front to back. The conversion tests then chain both steps, turning a pointer
 * position into top-left space before looking it up.
 */
#include "windows/WindowHit.h"

#include <gtest/gtest.h>

using namespace QuilmoCore;

namespace {

constexpr std::int32_t kOwnPid = 4242;

// The defaults describe an ordinary window of another program: layer 0 and a pid other than
// kOwnPid. A case spells out only what makes its window special.
WindowInfo window(std::uint32_t id, Rect frame, std::ptrdiff_t layer = 0, std::int32_t pid = 100)
{
    return WindowInfo{id, pid, layer, frame};
}

struct HitCase {
    const char* name;
    WindowList windows;
    Point point;
    std::optional<std::uint32_t> expected;
};

class WindowHitTopmost : public ::testing::TestWithParam<HitCase> {};

TEST_P(WindowHitTopmost, ChoosesTheFrontMostOrdinaryForeignWindow)
{
    const HitCase& c = GetParam();
    EXPECT_EQ(WindowHit::topmost(c.point, c.windows, kOwnPid), c.expected) << c.name;
}

const Rect kBig{0, 0, 800, 600};
const Rect kSmall{100, 100, 50, 40};

// Frames are half-open: kSmall covers x from 100 up to but not including 150, and y from 100 up to
// 140. The first window in the list that qualifies wins, whatever its size.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowHitTopmost,
    ::testing::Values(
        HitCase{"empty list", {}, {10, 10}, std::nullopt},
        HitCase{"only higher layers",
                {window(1, kBig, 20), window(2, kBig, 101), window(3, kBig, 1)},
                {10, 10},
                std::nullopt},
        HitCase{"front-most wins although smaller", {window(7, kSmall), window(8, kBig)}, {120, 120}, 7u},
        HitCase{"front-most wins although larger", {window(8, kBig), window(7, kSmall)}, {120, 120}, 8u},
        HitCase{"point beside the front window falls through", {window(7, kSmall), window(8, kBig)}, {10, 10}, 8u},
        HitCase{"left edge inside", {window(7, kSmall)}, {100, 120}, 7u},
        HitCase{"top edge inside", {window(7, kSmall)}, {120, 100}, 7u},
        HitCase{"right edge outside", {window(7, kSmall)}, {150, 120}, std::nullopt},
        HitCase{"bottom edge outside", {window(7, kSmall)}, {120, 140}, std::nullopt},
        HitCase{"just inside the far corner", {window(7, kSmall)}, {149.999, 139.999}, 7u},
        HitCase{"own window passed over", {window(5, kBig, 0, kOwnPid), window(6, kBig)}, {10, 10}, 6u},
        HitCase{"dock in front passed over", {window(9, kBig, 20), window(6, kBig)}, {10, 10}, 6u},
        HitCase{"negative-size frame is standardised", {window(3, Rect(200, 200, -100, -100))}, {150, 150}, 3u},
        HitCase{"window on a screen left of the primary", {window(4, Rect(-1280, -200, 1280, 1024))}, {-1, -200}, 4u}),
    [](const ::testing::TestParamInfo<HitCase>& tested) { return "case" + std::to_string(tested.index); });

TEST(WindowHitConversion, FlipsBetweenTheTwoGlobalSpaces)
{
    EXPECT_EQ(WindowHit::topLeft({100, 0}, 900), (Point{100, 900}));
    EXPECT_EQ(WindowHit::topLeft({-50, 1200}, 900), (Point{-50, -300}));
    // The rectangle's corner moves from its top to its bottom, so the height counts too: 900 - (20
    // + 200) = 680. A point needs only 900 - y.
    EXPECT_EQ(WindowHit::globalRect(Rect(10, 20, 300, 200), 900), Rect(10, 680, 300, 200));
    // A negative size is made non-negative before flipping.
    EXPECT_EQ(WindowHit::globalRect(Rect(310, 220, -300, -200), 900), Rect(10, 680, 300, 200));
    // A window above the primary screen has a negative top-left y and lands above H.
    EXPECT_EQ(WindowHit::globalRect(Rect(0, -400, 100, 100), 900), Rect(0, 1200, 100, 100));
}

TEST(WindowHitConversion, PointerAndFrameAgreeAfterTheFlip)
{
    // The pointer over a window's top-left pixel, given in bottom-left space, hits it.
    const double h = 1080;
    const WindowList list{window(11, Rect(300, 200, 400, 300))};
    // The frame covers y 200 to 500 from the top, which becomes 580 to 880 from the bottom.
    const Rect drawn = WindowHit::globalRect(list[0].frame, h);
    const Point justInsideTopLeft{drawn.minX(), drawn.maxY() - 0.5};
    EXPECT_EQ(WindowHit::topmost(WindowHit::topLeft(justInsideTopLeft, h), list, kOwnPid), 11u);
    // At 880 the flip gives exactly 200, the inclusive top edge, so it still hits. The point half
    // a pixel lower gives 200.5.
    const Point onTopEdgeInYUp{drawn.minX(), drawn.maxY()};
    EXPECT_EQ(WindowHit::topmost(WindowHit::topLeft(onTopEdgeInYUp, h), list, kOwnPid), 11u);
}

TEST(WindowInfoValue, EqualityIsFieldByField)
{
    const WindowInfo a{1, 2, 0, Rect(1, 2, 3, 4)};
    EXPECT_EQ(a, (WindowInfo{1, 2, 0, Rect(1, 2, 3, 4)}));
    EXPECT_NE(a, (WindowInfo{1, 2, 3, Rect(1, 2, 3, 4)}));
    EXPECT_NE(a, (WindowInfo{1, 3, 0, Rect(1, 2, 3, 4)}));
    EXPECT_NE(a, (WindowInfo{1, 2, 0, Rect(1, 2, 3, 5)}));
}

} // namespace
