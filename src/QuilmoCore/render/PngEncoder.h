#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace QuilmoCore::PngEncoder {

// A PNG writer made for large screen pictures: 8-bit RGB (opaque pictures) or RGBA, rows
// unfiltered, zlib at `level`. On screen content this is several times as fast as Qt's writer
// at its fastest level and the files are smaller, since flat areas compress best unfiltered;
// photographs come out larger than with filtering.
inline constexpr int kDefaultLevel = 1;
std::optional<QByteArray> encode(const QImage& image, int level = kDefaultLevel);

} // namespace QuilmoCore::PngEncoder
