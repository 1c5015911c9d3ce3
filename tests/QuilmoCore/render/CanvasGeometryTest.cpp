#include "render/CanvasGeometry.h"

#include <gtest/gtest.h>

using namespace QuilmoCore;
using namespace QuilmoCore::CanvasGeometry;

TEST(CanvasGeometry, FitsCentresAndNeverExceedsOnePixelPerDevicePixel)
{
    struct Case {
        QSizeF bounds;
        Size image;
        double scale;
        double expectedScale;
    };
    const Case cases[] = {
        {{1500, 1000}, {2880, 1800}, 2, 0.5},           // the device-pixel cap wins
        {{1500, 1000}, {2880, 1800}, 1, 1468.0 / 2880}, // the width wins
        {{1500, 1000}, {400, 300}, 1, 1.0},             // small picture: 1:1
        {{1500, 1000}, {400, 300}, 0, 0.5},             // no window: scale 2
        {{40, 40}, {100000, 100000}, 1, 0.01},          // never below 0.01
    };
    for (const Case& c : cases) {
        const QRectF r = imageRect(c.bounds, c.image, c.scale);
        EXPECT_NEAR(r.width() / c.image.width, c.expectedScale, 1e-9);
        EXPECT_NEAR(r.height() / c.image.height, c.expectedScale, 1e-9);
        EXPECT_NEAR(r.center().x(), c.bounds.width() / 2, 1e-9);
        EXPECT_NEAR(r.center().y(), c.bounds.height() / 2, 1e-9);
    }
    const QRectF r = imageRect({1500, 1000}, {2880, 1800}, 2);
    EXPECT_EQ(r, QRectF(30, 50, 1440, 900));
}

TEST(CanvasGeometry, MappingsAreInversesAndClampToThePicture)
{
    const Size image{2880, 1800};
    const QRectF shown = imageRect({1500, 1000}, image, 2); // (30, 50, 1440, 900), 0.5 pt per px
    // The shown top-left corner is the image's top-left: x 0, y = height.
    EXPECT_EQ(viewToImage({30, 50}, shown, image), (Point{0, 1800}));
    EXPECT_EQ(viewToImage({30, 950}, shown, image), (Point{0, 0}));
    EXPECT_EQ(viewToImage({130, 900}, shown, image), (Point{200, 100}));
    // Just outside the left edge: x 0. Far outside: pinned to the corner.
    EXPECT_EQ(viewToImage({29.5, 900}, shown, image).x, 0);
    EXPECT_EQ(viewToImage({-500, -500}, shown, image), (Point{0, 1800}));
    EXPECT_EQ(viewToImage({5000, 5000}, shown, image), (Point{2880, 0}));
    for (const Point p : {Point{0, 0}, Point{200, 100}, Point{2880, 1800}, Point{1234.5, 17.25}}) {
        const Point back = viewToImage(imageToView(p, shown, image), shown, image);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
}

TEST(CanvasGeometry, EditorWindowSizeRule)
{
    // Both minimums win for a small capture.
    EXPECT_EQ(editorContentSize({400, 300}, {1440, 900}, 2), QSizeF(940, 460));
    // A large one takes 0.85 of the visible area.
    EXPECT_EQ(editorContentSize({5120, 2880}, {1440, 900}, 2), QSizeF(1224, 765));
    // In between: the picture at one pixel per device pixel plus the margins.
    EXPECT_EQ(editorContentSize({2400, 1200}, {1920, 1080}, 2), QSizeF(1232, 710));
}
