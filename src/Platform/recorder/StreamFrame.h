#pragma once

// Turns one shared-memory buffer of a screencast into the picture the encoder takes (32-bit
// BGRx rows, QImage::Format_RGB32): only the valid region the producer marked, then only the
// recorded area of it, rows read at the buffer's own stride.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Platform::StreamFrame {

// Byte order of a pixel in memory.
enum class Layout { Bgrx, Bgra, Rgbx, Rgba };

struct Buffer {
    const std::uint8_t* data = nullptr; // the first row
    std::size_t bytes = 0;              // readable from data on
    int stride = 0;                     // bytes per row; 0: packed rows
    Layout layout = Layout::Bgrx;
    QSize size; // the negotiated picture size
};

// A null image when the buffer is too short for what it claims, or nothing is left once the
// region and the area are applied. region: the producer's valid part, in buffer pixels; area:
// the part to keep, relative to the region.
QImage picture(const Buffer& buffer, const std::optional<QRect>& region, const std::optional<QRect>& area);

} // namespace Platform::StreamFrame
