#include "recorder/StreamFrame.h"

#include <cstring>

namespace Platform::StreamFrame {

QImage picture(const Buffer& buffer, const std::optional<QRect>& region, const std::optional<QRect>& area)
{
    if (!buffer.data || buffer.size.isEmpty())
        return {};
    const int stride = buffer.stride > 0 ? buffer.stride : buffer.size.width() * 4;
    if (stride < buffer.size.width() * 4)
        return {};
    // The producer's numbers are outside input: every rectangle is clipped to the picture.
    QRect keep(QPoint(0, 0), buffer.size);
    if (region && !region->isEmpty())
        keep = keep.intersected(*region);
    if (area)
        keep = keep.intersected(area->translated(keep.topLeft()));
    if (keep.isEmpty())
        return {};
    const std::size_t last = std::size_t(keep.bottom()) * std::size_t(stride) + std::size_t(keep.right() + 1) * 4;
    if (last > buffer.bytes)
        return {};

    QImage image(keep.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const bool swap = buffer.layout == Layout::Rgbx || buffer.layout == Layout::Rgba;
    for (int y = 0; y < keep.height(); ++y) {
        const std::uint8_t* from =
            buffer.data + std::size_t(keep.top() + y) * std::size_t(stride) + std::size_t(keep.left()) * 4;
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        if (!swap) {
            // B, G, R, x in memory is 0xxxRRGGBB on this byte order, the encoder's own; the
            // fourth byte is made opaque, as the format promises.
            std::memcpy(to, from, std::size_t(keep.width()) * 4);
            for (int x = 0; x < keep.width(); ++x)
                to[x] |= 0xff000000u;
            continue;
        }
        for (int x = 0; x < keep.width(); ++x, from += 4)
            to[x] = 0xff000000u | std::uint32_t(from[0]) << 16 | std::uint32_t(from[1]) << 8 | std::uint32_t(from[2]);
    }
    return image;
}

} // namespace Platform::StreamFrame
