#include "render/PngEncoder.h"

#include <QtEndian>
#include <array>
#include <cstring>

namespace QuilmoCore::PngEncoder {

namespace {

const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

quint32 crc(const char* data, qsizetype size, quint32 c = 0xFFFFFFFFu)
{
    const auto& table = crcTable();
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c;
}

void appendBE(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], const char* data, qsizetype size)
{
    appendBE(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    appendBE(out, crc(out.constData() + start, size + 4) ^ 0xFFFFFFFFu);
}

} // namespace

std::optional<QByteArray> encode(const QImage& image, int level)
{
    if (image.isNull())
        return std::nullopt;
    const bool opaque = !image.hasAlphaChannel();
    const QImage rows = image.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    if (rows.isNull())
        return std::nullopt;
    const int width = rows.width();
    const int height = rows.height();
    const qsizetype rowBytes = qsizetype(width) * (opaque ? 3 : 4);

    QByteArray raw;
    raw.resize((rowBytes + 1) * height);
    if (raw.size() != (rowBytes + 1) * height)
        return std::nullopt;
    // Every row unfiltered: on screen pictures the flat runs that zlib's fast level finds
    // cheaply are longest that way (measured: smaller and faster than "up" or "sub").
    char* out = raw.data();
    for (int y = 0; y < height; ++y) {
        *out++ = 0;
        std::memcpy(out, rows.constScanLine(y), size_t(rowBytes));
        out += rowBytes;
    }
    QByteArray packed = qCompress(raw, level);
    raw.clear();
    if (packed.size() <= 4)
        return std::nullopt;

    QByteArray png;
    png.reserve(packed.size() + 128);
    png.append("\x89PNG\r\n\x1a\n", 8);
    char header[13];
    qToBigEndian(quint32(width), header);
    qToBigEndian(quint32(height), header + 4);
    header[8] = 8;              // bits per channel
    header[9] = opaque ? 2 : 6; // RGB or RGBA
    header[10] = header[11] = header[12] = 0;
    appendChunk(png, "IHDR", header, 13);
    const char intent = 0; // perceptual: the pixels are sRGB
    appendChunk(png, "sRGB", &intent, 1);
    // qCompress puts the uncompressed length in front of the zlib stream.
    appendChunk(png, "IDAT", packed.constData() + 4, packed.size() - 4);
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace QuilmoCore::PngEncoder
