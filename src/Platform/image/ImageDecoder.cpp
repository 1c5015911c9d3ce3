/*
 * Turns a file or a byte array into a 32-bit QImage. Both entry points rule out unusable input,
 * then pass a QImageReader to one shared decode step, which returns nothing when reading or
 * converting fails.
 */
#include "image/ImageDecoder.h"

#include "log/Log.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

namespace Platform::ImageDecoder {

namespace {

std::optional<QImage> decode(QImageReader& reader)
{
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMB);
    // The bytes pick the format, not the file name: PNG data in a file called a.jpg still decodes.
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        qCDebug(Log::app) << "image not decoded:" << reader.errorString();
        return std::nullopt;
    }
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    if (image.hasAlphaChannel())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    else
        image.convertTo(QImage::Format_RGB32);
    // A conversion that can't get memory leaves a null image.
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

std::optional<QImage> decodeFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    QImageReader reader(path);
    return decode(reader);
}

std::optional<QImage> decodeData(const QByteArray& data, const QByteArray& format)
{
    if (data.isEmpty())
        return std::nullopt;
    // QBuffer wants a non-const array that outlives it; the copy only shares the caller's bytes,
    // as nothing writes through the read-only buffer.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return decode(reader);
}

} // namespace Platform::ImageDecoder
