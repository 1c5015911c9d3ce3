/*
 * Feeds ImageDecoder pictures built in memory and checks what it accepts and in which form the
 * pixels come out. The helpers encode a small blue image with one red corner pixel, and can splice
 * an EXIF orientation into a JPEG. The tests then damage, rotate or re-tag such an image and look
 * at the decoded result.
 */
#include "image/ImageDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;

namespace {
QByteArray encoded(const QImage& image, const char* format, QImageIOHandler::Transformations t = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(t);
    writer.write(image);
    return bytes;
}

// A JPEG whose EXIF block says "rotate 90° clockwise to display" (orientation 6).
QByteArray withExifOrientation6(const QByteArray& jpeg)
{
    const char tiff[] = {'M',  'M',  0, 42, 0, 0, 0, 8,             // big-endian TIFF header
                         0,    1,                                   // one entry
                         0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, 6, 0, 0, // Orientation = 6
                         0,    0,    0, 0};                         // no next directory
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end.
    QByteArray app1 = QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff);
    // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 + 2 = 34,
    // written high byte first as 0x00 0x22.
    const int length = app1.size() + 2;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    // The first two bytes are the start-of-image marker, and the new segment goes right behind it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QImage sample(int w = 40, int h = 20)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixelColor(0, h - 1, Qt::red); // bottom-left marker
    return image;
}
} // namespace

TEST(ImageDecoder, BrokenInputGivesNothing)
{
    const QByteArray png = encoded(sample(), "png");
    struct Case {
        const char* name;
        QByteArray data;
    };
    // A PNG header that claims a 100000 × 100000 picture: over the allocation limit.
    QByteArray huge = png;
    const char dims[8] = {0, 1, '\x86', '\xA0', 0, 1, '\x86', '\xA0'};
    // Width and height start at byte 16 of a PNG, after the 8-byte signature and the chunk's
    // length and type. Each is a big-endian 32-bit number, and 100000 is 0x000186A0.
    huge.replace(16, 8, QByteArray(dims, 8));
    const Case cases[] = {
        {"empty", {}},         {"text", "not an image at all"},       {"truncated", png.left(png.size() / 2)},
        {"huge header", huge}, {"garbage", QByteArray(3000, '\x7f')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ImageDecoder::decodeData(c.data)) << c.name;
    // The untouched PNG must decode, or the failures above would prove nothing.
    EXPECT_TRUE(ImageDecoder::decodeData(png));
}

TEST(ImageDecoder, FilesDecodeAsStoredWithoutRotation)
{
    QTemporaryDir dir;
    const QString rotated = dir.filePath("rotated.jpg");
    QFile file(rotated);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(withExifOrientation6(encoded(sample(40, 20), "jpeg")));
    file.close();
    const auto image = ImageDecoder::decodeFile(rotated);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(40, 20)); // the EXIF orientation is not applied
    EXPECT_FALSE(ImageDecoder::decodeFile(dir.filePath("missing.png")));
    EXPECT_FALSE(ImageDecoder::decodeFile(dir.path())); // a folder
}

TEST(ImageDecoder, ColoursComeOutInSrgb)
{
    QImage wide = sample();
    // This only tags the image and leaves its pixel values unconverted.
    wide.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const auto image = ImageDecoder::decodeData(encoded(wide, "png"));
    ASSERT_TRUE(image);
    // An image without a valid colour space is accepted as sRGB too.
    EXPECT_TRUE(!image->colorSpace().isValid() || image->colorSpace() == QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(image->pixelColor(0, 19).red() > 200, true);
}
