#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace Platform::ImageDecoder {

// The largest decoded image we accept, in megabytes of pixels: a 16k × 16k RGBA picture fits,
// a hostile header that claims a gigapixel does not.
inline constexpr int kAllocationLimitMB = 1024;

// The first image of a file or of data, as stored (no EXIF rotation), in sRGB. Absent for a
// missing file, a non-image, a truncated or broken image, or one over the allocation limit.
std::optional<QImage> decodeFile(const QString& path);
std::optional<QImage> decodeData(const QByteArray& data, const QByteArray& format = {});

} // namespace Platform::ImageDecoder
