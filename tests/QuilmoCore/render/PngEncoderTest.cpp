#include "render/PngEncoder.h"

#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace QuilmoCore;

namespace {
// Pixels only: the written file says sRGB, the source pictures say nothing.
QImage pixels(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    out.setColorSpace(QColorSpace());
    return out;
}

// Inflates the picture's IDAT data with zlib itself, which checks the header and the check value
// that a PNG reader may let pass.
bool idatInflatesCleanly(const QByteArray& png, qsizetype expectedBytes)
{
    QByteArray zlibStream;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == "IDAT")
            zlibStream += png.mid(at + 8, length);
        at += length + 12;
    }
    QByteArray raw(expectedBytes + 1, Qt::Uninitialized);
    uLongf rawSize = uLongf(raw.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                                  reinterpret_cast<const Bytef*>(zlibStream.constData()), uLong(zlibStream.size()));
    return result == Z_OK && qsizetype(rawSize) == expectedBytes;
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

// A capture large enough to be compressed in bands on several threads: the joined stream must
// decode to the same pixels, whatever the band seams fall on (odd heights, rows that repeat
// across a seam, a band of noise that does not compress).
TEST(PngEncoder, LargePicturesCompressedInBandsDecodeToTheSamePixels)
{
    QImage opaque(1531, 1297, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const bool noisy = y > 600 && y < 700;
            const bool flat = y < 300;
            opaque.setPixel(x, y,
                            flat    ? qRgb(30, 30, 30)
                            : noisy ? QRgb(noise | 0xFF000000u)
                                    : qRgb(x & 255, y & 255, (x ^ y) & 255));
        }
    QImage translucent = opaque.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); y += 3)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qRgba(x & 255, 90, 40, (x + y) & 255));
    const QImage grey = opaque.convertToFormat(QImage::Format_Grayscale8);
    const QImage wide = opaque.convertToFormat(QImage::Format_RGBA64);
    for (const QImage& source : {opaque, translucent, grey, wide})
        for (const int level : {1, 6}) {
            const auto png = PngEncoder::encode(source, level);
            ASSERT_TRUE(png);
            QImage back = QImage::fromData(*png, "png");
            ASSERT_EQ(back.size(), source.size()) << "level " << level;
            EXPECT_EQ(pixels(back), pixels(source)) << "level " << level;
            const qsizetype channels = source.hasAlphaChannel() ? 4 : 3;
            EXPECT_TRUE(idatInflatesCleanly(*png, (source.width() * channels + 1) * source.height()));
        }
    EXPECT_FALSE(PngEncoder::encode(opaque, 10));
}
