#include "recording/RecordingIcon.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Drawn at the size the panel asks for, not scaled from one bitmap: a red centre, clear corners.
TEST(RecordingIcon, IsARedDotAtEverySize)
{
    for (const int side : {16, 22, 44, 96}) {
        SCOPED_TRACE(side);
        const QPixmap pixmap = Quilmo::RecordingIcon::image().pixmap(QSize(side, side));
        ASSERT_EQ(pixmap.size(), QSize(side, side));
        const QImage image = pixmap.toImage();
        const QColor centre = image.pixelColor(side / 2, side / 2);
        EXPECT_GT(centre.red(), 200);
        EXPECT_LT(centre.green(), 80);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image, Quilmo::RecordingIcon::render(side).convertToFormat(image.format()));
    }
}

} // namespace
