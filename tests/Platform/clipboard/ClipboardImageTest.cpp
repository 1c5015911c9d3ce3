/*
 * Checks how an image is picked from clipboard data that offers several forms, and which forms are
 * offered when one is copied. Most cases use hand-made mime data and small one-colour PNGs, where
 * the colour tells which form was read; the last goes through the application's clipboard.
 */
#include "clipboard/ClipboardImage.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Platform;

namespace {
QByteArray png(QColor colour, QSize size = {8, 6})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

TEST(ClipboardImage, AFileReferenceDecidesEvenWhenItCannotBeRead)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Forty bytes cover the PNG signature (8) and the header chunk (25), so the type can be
    // recognised but no pixels can be decoded.
    file.write(png(Qt::red).left(40)); // image content, truncated
    file.close();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(broken)});
    // This PNG is intact, so a fallback to it would make the read below succeed.
    data.setData(QStringLiteral("image/png"), png(Qt::green));
    EXPECT_EQ(ClipboardImage::imageFile(&data), broken);
    EXPECT_TRUE(ClipboardImage::available(&data));
    EXPECT_FALSE(ClipboardImage::read(&data)); // the file decides: no fallback to the PNG data
}

TEST(ClipboardImage, FormsAreTriedInOrder)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath("notes.png"); // an image name, text content
    QFile file(textFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words\n");
    file.close();

    QMimeData text;
    text.setText(QStringLiteral("hello"));
    // Neither the .png name nor the accompanying text makes this an image: the file's content is
    // what counts.
    text.setUrls({QUrl::fromLocalFile(textFile)});
    EXPECT_FALSE(ClipboardImage::imageFile(&text));
    EXPECT_FALSE(ClipboardImage::available(&text));
    EXPECT_FALSE(ClipboardImage::read(&text));

    QMimeData brokenPng;
    brokenPng.setData(QStringLiteral("image/png"), "junk");
    // Unlike a broken file, broken PNG data does not end the search: blue can only come from the
    // TIFF.
    brokenPng.setData(QStringLiteral("image/tiff"), ImageClipboard::mimeDataFor(png(Qt::blue))->data("image/tiff"));
    const auto fromTiff = ClipboardImage::read(&brokenPng);
    ASSERT_TRUE(fromTiff);
    EXPECT_EQ(fromTiff->pixelColor(0, 0), QColor(Qt::blue));

    EXPECT_FALSE(ClipboardImage::read(nullptr));
    EXPECT_FALSE(ClipboardImage::available(nullptr));
}

TEST(ImageClipboard, OffersPngThenTiff)
{
    const auto data = ImageClipboard::mimeDataFor(png(Qt::red));
    ASSERT_GE(data->formats().size(), 2);
    EXPECT_EQ(data->formats().at(0), QStringLiteral("image/png"));
    EXPECT_EQ(data->formats().at(1), QStringLiteral("image/tiff"));
    // Bytes that do not decode are still offered as PNG, but no TIFF can be made from them.
    const auto onlyPng = ImageClipboard::mimeDataFor("not png data");
    EXPECT_EQ(onlyPng->formats(), QStringList{QStringLiteral("image/png")});
}

TEST(ImageClipboard, CopyRoundTripsThroughTheClipboard)
{
    // The size differs from the helper's 8 by 6, so an image left by another case would not pass.
    ImageClipboard::copy(png(Qt::magenta, {5, 5}));
    const auto image = ClipboardImage::read();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(5, 5));
    EXPECT_EQ(image->pixelColor(4, 4), QColor(Qt::magenta));
}
