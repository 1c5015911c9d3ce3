/*
 * Checks the portal picture helpers with plain values and files, without a bus or a portal.
 * Placing maps a rectangle of device pixels to the pixels of a picture of the whole desktop, and
 * cutting uses the same screens to return an image in device pixels. The file part covers turning
 * a uri into a path, deciding whether a picture is temporary, and reading it with or without
 * removal.
 */
#include "portal/PortalShot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;
using PortalShot::ScreenPlace;

namespace {

TEST(PortalShot, AnAreaOfDevicePixelsFindsItsPlaceInTheWholeDesktopsPicture)
{
    // A primary at the origin, a 2x screen left of and above it, as Qt lays them out in points.
    const std::vector<ScreenPlace> screens = {{QRect(0, 0, 1920, 1080), 1}, {QRect(-1280, -200, 1280, 800), 2}};
    // The desktop's box is 3200 × 1280 points from (-1280, -200).
    struct Case {
        const char* what;
        QRect devicePixels;
        // The picture's size gives its scale against the desktop's 3200 × 1280 points: 6400 × 2560
        // means two pixels a point.
        QSize shot;
        std::optional<QRect> place;
        // Picture pixels for one device pixel, the picture's scale divided by the screen's: 1 / 2
        // = 0.5 for the 2x screen in a picture in points.
        double perDevicePixel;
    };
    // "primary, picture at 2x" worked through: (10, 10) less the box's origin (-1280, -200) is
    // (1290, 210), doubled (2580, 420), and the 5 × 5 area becomes 10 × 10.
    const Case cases[] = {
        {"primary, picture in points", QRect(0, 0, 1920, 1080), QSize(3200, 1280), QRect(1280, 200, 1920, 1080), 1},
        {"area of the primary", QRect(100, 50, 30, 20), QSize(3200, 1280), QRect(1380, 250, 30, 20), 1},
        // Device pixels of the 2x screen: its logical origin plus the offset times two.
        {"2x screen, picture in points", QRect(-1280, -200, 2560, 1600), QSize(3200, 1280), QRect(0, 0, 1280, 800),
         0.5},
        {"2x screen, picture at 2x", QRect(-1280 + 200, -200 + 100, 400, 300), QSize(6400, 2560),
         QRect(200, 100, 400, 300), 1},
        {"primary, picture at 2x", QRect(10, 10, 5, 5), QSize(6400, 2560), QRect(2580, 420, 10, 10), 2},
        {"outside every screen", QRect(5000, 5000, 10, 10), QSize(3200, 1280), std::nullopt, 0},
        {"empty area", QRect(0, 0, 0, 10), QSize(3200, 1280), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto place = PortalShot::placeInShot(c.devicePixels, screens, c.shot);
        // Both must agree on having a place, or reading the expected one below would be invalid.
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.what;
        if (!place)
            continue;
        EXPECT_EQ(place->pixels, *c.place) << c.what;
        EXPECT_DOUBLE_EQ(place->perDevicePixel, c.perDevicePixel) << c.what;
    }
}

TEST(PortalShot, ACutIsInDevicePixelsWhateverThePicturesScale)
{
    const std::vector<ScreenPlace> screens = {{QRect(0, 0, 100, 50), 1}};
    // Two pixels a point: the 20 × 8 area covers 40 × 16 pixels from (20, 20) and must come back
    // as 20 × 8.
    QImage twice(200, 100, QImage::Format_RGB32);
    twice.fill(Qt::blue);
    const QImage cut = PortalShot::cut(twice, QRect(10, 10, 20, 8), screens);
    EXPECT_EQ(cut.size(), QSize(20, 8));
    EXPECT_TRUE(PortalShot::cut(twice, QRect(500, 500, 2, 2), screens).isNull());
}

TEST(PortalShot, OnlyAPlainFileInTheTemporaryOrRuntimeFolderIsRemovedAndNoLinkIsFollowed)
{
    QTemporaryDir root;
    const QString temp = root.path() + QStringLiteral("/tmp");
    const QString runtime = root.path() + QStringLiteral("/run");
    const QString pictures = root.path() + QStringLiteral("/Pictures");
    for (const QString& f : {temp, runtime + QStringLiteral("/portal"), pictures})
        QDir().mkpath(f);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);

    struct Case {
        QString path;
        bool temporary;
    };
    // None of these files exists yet, so the path alone decides. The path through ".." begins with
    // the temporary folder but leads out of it, and a subfolder of that folder does not count
    // either.
    const Case cases[] = {
        {temp + QStringLiteral("/out.png"), true},       {runtime + QStringLiteral("/portal/shot.png"), true},
        {pictures + QStringLiteral("/shot.png"), false}, {temp + QStringLiteral("/../Pictures/shot.png"), false},
        {temp + QStringLiteral("/sub/out.png"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortalShot::isTemporary(c.path, temp, runtime), c.temporary) << c.path.toStdString();

    // A picture read and removed.
    const QString shot = temp + QStringLiteral("/out.png");
    ASSERT_TRUE(image.save(shot, "PNG"));
    const auto read = PortalShot::takeFile(shot, true);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), QSize(4, 4));
    EXPECT_FALSE(QFile::exists(shot));

    // A link in the temporary folder to a file the user keeps: not read through, nothing removed.
    const QString keep = pictures + QStringLiteral("/shot.png");
    ASSERT_TRUE(image.save(keep, "PNG"));
    // The name is free because takeFile removed the picture above; link() would fail on an
    // existing file.
    ASSERT_TRUE(QFile::link(keep, shot));
    EXPECT_FALSE(PortalShot::takeFile(shot, true));
    EXPECT_TRUE(QFile::exists(keep));
    EXPECT_TRUE(QFileInfo(shot).isSymLink());

    // Percent escapes are decoded. Another scheme, or a bare name without one, gives no path.
    EXPECT_EQ(PortalShot::localPath(QStringLiteral("file:///tmp/out%20one.png")), QStringLiteral("/tmp/out one.png"));
    EXPECT_FALSE(PortalShot::localPath(QStringLiteral("https://example.org/out.png")));
    EXPECT_FALSE(PortalShot::localPath(QStringLiteral("out.png")));
}

} // namespace
