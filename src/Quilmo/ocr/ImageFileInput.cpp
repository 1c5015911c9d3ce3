/*
 * Turns a path into a decoded picture or a sentence saying why there is none. The checks run from
 * cheap to costly: the path, the file system, the format and size the image reports, and only then
 * the full decode. The first check that fails ends the call, so their order decides which message
 * the user sees.
 */
#include "ocr/ImageFileInput.h"

#include "image/ImageDecoder.h"

#include <QFileInfo>
#include <QImageReader>

namespace Quilmo::ImageFileInput {

namespace {

// Rendering a vector drawing needs the font database, which exists only with a desktop
// connection; the readers run without one.
bool isDrawing(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

} // namespace

std::variant<QImage, Refusal> load(const QString& path)
{
    if (path.isEmpty())
        return Refusal{QStringLiteral("no image file was given")};
    const QFileInfo info(path);
    if (!info.exists())
        return Refusal{QStringLiteral("%1 does not exist").arg(path)};
    // A pipe or a device could keep the reader waiting for ever.
    if (!info.isFile())
        return Refusal{QStringLiteral("%1 is not an image file that can be read (not a regular file)").arg(path)};
    if (!info.isReadable())
        return Refusal{QStringLiteral("%1 is not an image file that can be read (permission denied)").arg(path)};

    QImageReader reader(path);
    // Must be set before format() is asked: the answer then comes from the bytes, so a PNG named
    // .svg is not refused as a drawing.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (isDrawing(format))
        return Refusal{QStringLiteral("%1 is an SVG drawing, not a picture: export it as PNG first").arg(path)};
    const QSize size = reader.size();
    // Counts four bytes a pixel, so 8192 × 8192 makes 256 MB. The product is taken in double
    // because two large int sides could overflow. A file that reports no valid size goes on to the
    // decoder.
    const double megabytes = double(size.width()) * double(size.height()) * 4.0 / (1024.0 * 1024.0);
    if (size.isValid() && megabytes > Platform::ImageDecoder::kAllocationLimitMB)
        return Refusal{QStringLiteral("%1 is too large to read: %2 × %3 pixels (at most %4 MB of pixels)")
                           .arg(path)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(Platform::ImageDecoder::kAllocationLimitMB)};

    std::optional<QImage> image = Platform::ImageDecoder::decodeFile(path);
    if (!image)
        return Refusal{QStringLiteral("%1 is not an image file that can be read").arg(path)};
    return std::move(*image);
}

} // namespace Quilmo::ImageFileInput
