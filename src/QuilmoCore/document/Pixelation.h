#pragma once

#include <QImage>
#include <optional>

namespace QuilmoCore {

// Block pixelation that hides what lies under a blur mark.
namespace Pixelation {

// Side of one square block: the longer side over 80, never less than 8.
double blockSize(int width, int height);

// Each block takes the average colour of its pixels; the block grid is anchored at the image's
// bottom-left corner. Absent when the image is null or the copy cannot be allocated.
std::optional<QImage> pixelate(const QImage& image);

// What a blur mark shows when no pixelated copy can be made: an opaque mid-grey of the same
// size, never the clear image.
QImage opaqueFallback(QSize size);

} // namespace Pixelation
} // namespace QuilmoCore
