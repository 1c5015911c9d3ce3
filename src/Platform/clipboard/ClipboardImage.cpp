#include "clipboard/ClipboardImage.h"

#include "image/ImageDecoder.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace Platform {

namespace {
const QString kPng = QStringLiteral("image/png");
const QString kTiff = QStringLiteral("image/tiff");

const QMimeData* systemData()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}
} // namespace

std::optional<QString> ClipboardImage::imageFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QMimeDatabase db;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Content decides, not the name: a renamed picture counts, a text file named .png does not.
        if (db.mimeTypeForFile(path, QMimeDatabase::MatchContent).name().startsWith(QLatin1String("image/")))
            return path;
    }
    return std::nullopt;
}

std::optional<QImage> ClipboardImage::read(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    if (const auto file = imageFile(data))
        return ImageDecoder::decodeFile(*file);
    if (data->hasFormat(kPng))
        if (auto image = ImageDecoder::decodeData(data->data(kPng), "png"))
            return image;
    if (data->hasFormat(kTiff))
        if (auto image = ImageDecoder::decodeData(data->data(kTiff), "tiff"))
            return image;
    // Whatever other image form the clipboard offers (image/bmp, image/jpeg, ...).
    for (const QString& format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")) || format == kPng || format == kTiff)
            continue;
        if (auto image = ImageDecoder::decodeData(data->data(format)))
            return image;
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

bool ClipboardImage::available(const QMimeData* data)
{
    if (!data)
        return false;
    if (imageFile(data))
        return true;
    if (data->hasImage())
        return true;
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")))
            return true;
    return false;
}

std::optional<QImage> ClipboardImage::read() { return read(systemData()); }

bool ClipboardImage::available() { return available(systemData()); }

std::unique_ptr<QMimeData> ImageClipboard::mimeDataFor(const QByteArray& png)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(kPng, png);
    if (const auto image = ImageDecoder::decodeData(png, "png")) {
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        if (writer.write(*image) && !tiff.isEmpty())
            data->setData(kTiff, tiff);
    }
    return data;
}

void ImageClipboard::copy(const QByteArray& png)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setMimeData(mimeDataFor(png).release(), QClipboard::Clipboard);
}

} // namespace Platform
