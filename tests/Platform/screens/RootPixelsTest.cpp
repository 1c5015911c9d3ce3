#include "screens/RootPixels.h"

#include <gtest/gtest.h>

using Platform::ScreenInfo;
using QuilmoCore::Rect;
namespace RootPixels = Platform::RootPixels;

namespace {

ScreenInfo screen(QRect native, double scale)
{
    ScreenInfo s;
    s.scale = scale;
    s.nativeGeometry = native;
    s.qtGeometry = QRect(native.topLeft(), native.size() / scale);
    return s;
}

// The primary at scale 2 (3840 x 2160 pixels, 1920 x 1080 points) on the right, and a secondary
// at scale 1 left of it and 400 pixels higher, so the root origin is the secondary's corner.
std::vector<ScreenInfo> leftAndAbove()
{
    return {screen(QRect(1280, 400, 3840, 2160), 2), screen(QRect(0, 0, 1280, 1024), 1)};
}

struct RectCase {
    const char* name;
    QRect rootPixels;
    Rect topLeftGlobal;
    Rect global;
};

class RootPixelsLayout : public ::testing::TestWithParam<RectCase> {};

TEST_P(RootPixelsLayout, ConvertsThroughTheScreenOfEachCorner)
{
    const RectCase& c = GetParam();
    const auto screens = leftAndAbove();
    EXPECT_EQ(RootPixels::toTopLeftGlobal(c.rootPixels, screens), c.topLeftGlobal) << c.name;
    EXPECT_EQ(RootPixels::toGlobal(c.rootPixels, screens), c.global) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, RootPixelsLayout,
                         ::testing::Values(RectCase{"whole primary", QRect(1280, 400, 3840, 2160),
                                                    Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1080)},
                                           RectCase{"inside the primary, halved", QRect(1480, 500, 400, 200),
                                                    Rect(100, 50, 200, 100), Rect(100, 930, 200, 100)},
                                           RectCase{"whole secondary", QRect(0, 0, 1280, 1024),
                                                    Rect(-1280, -400, 1280, 1024), Rect(-1280, 456, 1280, 1024)},
                                           RectCase{"secondary corner pixel", QRect(0, 0, 1, 1),
                                                    Rect(-1280, -400, 1, 1), Rect(-1280, 1479, 1, 1)},
                                           // Starts on the secondary (scale 1), ends on the primary (scale 2).
                                           RectCase{"across both screens", QRect(1180, 500, 300, 300),
                                                    Rect(-100, 100, 200, 100), Rect(-100, 880, 200, 100)},
                                           // Left of every screen: the nearest screen's transform is used.
                                           RectCase{"off the left edge", QRect(-20, 10, 40, 10),
                                                    Rect(-1300, -390, 40, 10), Rect(-1300, 1460, 40, 10)}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(RootPixelsLayoutPoints, RoundTripsOnEachScreen)
{
    const auto screens = leftAndAbove();
    for (const QPointF p : {QPointF(1280, 400), QPointF(5119, 2559), QPointF(0, 0), QPointF(1279, 1023)}) {
        const ScreenInfo* s = RootPixels::screenForPixel(p, screens);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(RootPixels::fromQt(RootPixels::toQt(p, *s), *s), p);
    }
    // The gap below the secondary belongs to no screen: the nearest one answers.
    EXPECT_EQ(RootPixels::screenForPixel(QPointF(100, 1500), screens), &screens[1]);
    EXPECT_EQ(RootPixels::screenForPixel(QPointF(1280, 400), screens), &screens[0]);
    EXPECT_EQ(RootPixels::screenForPixel(QPointF(1279, 400), screens), &screens[1]);
    EXPECT_EQ(RootPixels::screenForPixel(QPointF(0, 0), {}), nullptr);
}

TEST(RootPixelsLayoutPoints, GlobalAreaBecomesTheRootPixelsToGrab)
{
    const auto screens = leftAndAbove();
    const QRectF primaryQt = screens[0].qtGeometry;
    // 300 x 200 points at the primary's bottom-left corner: 600 x 400 pixels at its bottom.
    EXPECT_EQ(RootPixels::fromGlobal(Rect(0, 0, 300, 200), screens[0], primaryQt), QRectF(1280, 2160, 600, 400));
    // The secondary's top-left 10 x 10 points, through its own scale of 1.
    EXPECT_EQ(RootPixels::fromGlobal(Rect(-1280, 1470, 10, 10), screens[1], primaryQt), QRectF(0, 0, 10, 10));
    // Back again through the window-system direction.
    EXPECT_EQ(RootPixels::toGlobal(QRect(1280, 2160, 600, 400), screens), Rect(0, 0, 300, 200));
}

} // namespace
