/*
 * Reads an image out of clipboard data and puts PNG captures on the clipboard. read() tries its
 * sources in a fixed order: a named image file, PNG, TIFF, other image formats and last Qt's own
 * image; available() looks for the same sources without decoding. For copying, CaptureMimeData
 * holds the PNG and makes the TIFF on demand. The overloads without arguments use systemData(),
 * where null simply counts as no image.
 */
#include "clipboard/ClipboardImage.h"

#include "image/ImageDecoder.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace Platform {

namespace {
const QString kPng = QStringLiteral("image/png");
const QString kTiff = QStringLiteral("image/tiff");

// The clipboard keeps ownership, and the pointer can become invalid once control returns to the
// event loop, so it must not be stored.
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
    // The first local image wins: from a web link, /a/notes.txt and /a/b.png, the answer is
    // /a/b.png.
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
    // Unlike the file above, a form that does not decode falls through to the next one.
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

// True means only that something is offered as an image; read() can still come back empty when it
// does not decode.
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

std::optional<QImage> ClipboardImage::read()
{
    return read(systemData());
}

bool ClipboardImage::available()
{
    return available(systemData());
}

namespace {
// Offers PNG and TIFF, but makes the TIFF only when a program asks for it: decoding the PNG and
// encoding TIFF costs about 100 ms on a 4K capture, and most programs take the PNG.
class CaptureMimeData final : public QMimeData {
public:
    explicit CaptureMimeData(QByteArray png) : png_(std::move(png))
    {
        // The header says whether the PNG will decode into an image; the pixels wait.
        QBuffer buffer(&png_);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        // TIFF is announced only if the header gives a usable size and Qt has a TIFF writer
        // installed; otherwise the PNG is offered alone, whatever its content.
        tiffOffered_ = reader.canRead() && reader.size().isValid() && !reader.size().isEmpty() &&
                       QImageWriter::supportedImageFormats().contains("tiff");
    }

    QStringList formats() const override { return tiffOffered_ ? QStringList{kPng, kTiff} : QStringList{kPng}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type == kPng)
            return png_;
        if (type == kTiff && tiffOffered_) {
            // The result is kept for later requests. A failed encoding is stored as an empty
            // array, which still counts as set, so it is not tried again.
            if (!tiff_)
                tiff_ = encodeTiff();
            return *tiff_;
        }
        return {};
    }

private:
    QByteArray encodeTiff() const
    {
        const auto image = ImageDecoder::decodeData(png_, "png");
        if (!image)
            return {};
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        // The bytes are handed out only after a successful write, so a partly written TIFF does
        // not reach another program.
        return writer.write(*image) ? tiff : QByteArray();
    }

    QByteArray png_;
    bool tiffOffered_ = false;
    mutable std::optional<QByteArray> tiff_;
};
} // namespace

std::unique_ptr<QMimeData> ImageClipboard::mimeDataFor(const QByteArray& png)
{
    return std::make_unique<CaptureMimeData>(png);
}

void ImageClipboard::copy(const QByteArray& png)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear(QClipboard::Clipboard);
    // setMimeData() takes ownership, hence release(); keeping the unique_ptr would delete the data
    // twice.
    clipboard->setMimeData(mimeDataFor(png).release(), QClipboard::Clipboard);
}

} // namespace Platform
