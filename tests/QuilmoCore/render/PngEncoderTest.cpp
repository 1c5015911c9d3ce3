#include "render/PngEncoder.h"

#include <QColorSpace>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace QuilmoCore;

namespace {
// Pixels only: the written file says sRGB, the source pictures say nothing.
QImage pixels(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    out.setColorSpace(QColorSpace());
    return out;
}
} // namespace

TEST(PngEncoder, RoundTripsOpaqueAndTranslucentPictures)
{
    QImage opaque(37, 23, QImage::Format_RGB32);
    QImage translucent(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            opaque.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) & 255));
            translucent.setPixel(x, y, qRgba(x * 7, y * 11, 200, (x * 13 + y) & 255));
        }
    for (const QImage& source : {opaque, translucent})
        for (const int level : {0, 1, 9}) {
            const auto png = PngEncoder::encode(source, level);
            ASSERT_TRUE(png);
            QImage back = QImage::fromData(*png, "png");
            ASSERT_EQ(back.size(), source.size());
            EXPECT_EQ(back.hasAlphaChannel(), source.hasAlphaChannel());
            EXPECT_EQ(pixels(back), pixels(source));
            EXPECT_EQ(back.colorSpace(), QColorSpace(QColorSpace::SRgb));
        }
    // A premultiplied picture is written with straight alpha.
    const QImage premultiplied = translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pixels(QImage::fromData(*PngEncoder::encode(premultiplied), "png")), pixels(premultiplied));
    EXPECT_FALSE(PngEncoder::encode(QImage()));
}
