#include "render/PngEncoder.h"

#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>
#include <zlib.h>

namespace QuilmoCore::PngEncoder {

namespace {

quint32 crc(const char* data, qsizetype size)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef*>(data), size_t(size)));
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
    appendBE(out, crc(out.constData() + start, size + 4));
}

// One horizontal band of the picture, its rows unfiltered, as raw deflate that ends on a byte
// boundary (sync flush), so bands written side by side join into one stream; the last band ends
// the stream. Every row unfiltered: on screen pictures the flat runs that zlib's fast level finds
// cheaply are longest that way (measured: smaller and faster than "up" or "sub").
struct Band {
    QByteArray deflated;
    uLong adler = 1;
    bool ok = false;
};

// Each band converts its own rows to the file's byte order, so that work is spread over the
// threads as well.
Band compressBand(const QImage& source, QImage::Format target, int firstRow, int rowCount, qsizetype rowBytes,
                  int level, bool last)
{
    Band band;
    const QImage view(source.constScanLine(firstRow), source.width(), rowCount, source.bytesPerLine(), source.format());
    const QImage rows = view.convertToFormat(target);
    if (rows.isNull())
        return band;
    QByteArray raw;
    raw.resize((rowBytes + 1) * rowCount);
    if (raw.size() != (rowBytes + 1) * rowCount)
        return band;
    char* out = raw.data();
    for (int y = 0; y < rowCount; ++y) {
        *out++ = 0;
        std::memcpy(out, rows.constScanLine(y), size_t(rowBytes));
        out += rowBytes;
    }
    band.adler = adler32_z(1, reinterpret_cast<const Bytef*>(raw.constData()), size_t(raw.size()));

    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return band;
    band.deflated.resize(qsizetype(deflateBound(&stream, uLong(raw.size()))) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0);
    band.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return band;
}

// Bands big enough that the seams cost nothing measurable in size.
constexpr qsizetype kMinBandBytes = 1 << 20;

int bandCountFor(qsizetype rawBytes, int height)
{
    const int cores = std::max(1, QThread::idealThreadCount());
    const qsizetype bySize = std::max<qsizetype>(1, rawBytes / kMinBandBytes);
    return int(std::min<qsizetype>({qsizetype(std::min(cores, 8)), bySize, qsizetype(height)}));
}

} // namespace

std::optional<QByteArray> encode(const QImage& image, int level)
{
    if (image.isNull() || level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
        return std::nullopt;
    const bool opaque = !image.hasAlphaChannel();
    const QImage::Format target = opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888;
    // A band is a view of whole bytes per pixel without a colour table: other pictures become
    // 32-bit first.
    const QImage source =
        image.depth() >= 16 ? image : image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (source.isNull())
        return std::nullopt;
    const int width = source.width();
    const int height = source.height();
    const qsizetype rowBytes = qsizetype(width) * (opaque ? 3 : 4);

    // A copy of a large capture is waited for: its bands compress on several threads at once.
    const int bandCount = bandCountFor((rowBytes + 1) * height, height);
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < bandCount; ++i) {
            const int first = int(qint64(height) * i / bandCount);
            const int count = int(qint64(height) * (i + 1) / bandCount) - first;
            const bool last = i == bandCount - 1;
            auto work = [&, i, first, count, last] {
                bands[size_t(i)] = compressBand(source, target, first, count, rowBytes, level, last);
            };
            if (last)
                work();
            else
                workers.emplace_back(work);
        }
    }

    qsizetype packedSize = 2 + 4;
    uLong adler = 1;
    qsizetype rawDone = 0;
    for (int i = 0; i < bandCount; ++i) {
        const Band& band = bands[size_t(i)];
        if (!band.ok)
            return std::nullopt;
        packedSize += band.deflated.size();
        const int first = int(qint64(height) * i / bandCount);
        const int count = int(qint64(height) * (i + 1) / bandCount) - first;
        const qsizetype bandBytes = (rowBytes + 1) * count;
        adler = rawDone == 0 ? band.adler : adler32_combine(adler, band.adler, z_off_t(bandBytes));
        rawDone += bandBytes;
    }
    QByteArray packed;
    packed.reserve(packedSize);
    // The zlib header: deflate, 32 KiB window, no dictionary, a check value that makes it valid.
    const int effective = level == Z_DEFAULT_COMPRESSION ? 6 : level;
    const int levelFlag = effective <= 1 ? 0 : effective <= 5 ? 1 : effective == 6 ? 2 : 3;
    const int header = (0x78 << 8) | (levelFlag << 6);
    packed.append(char(0x78));
    packed.append(char((levelFlag << 6) | ((31 - header % 31) % 31)));
    for (const Band& band : bands)
        packed.append(band.deflated);
    appendBE(packed, quint32(adler));
    bands.clear();

    QByteArray png;
    png.reserve(packed.size() + 128);
    png.append("\x89PNG\r\n\x1a\n", 8);
    char ihdr[13];
    qToBigEndian(quint32(width), ihdr);
    qToBigEndian(quint32(height), ihdr + 4);
    ihdr[8] = 8;              // bits per channel
    ihdr[9] = opaque ? 2 : 6; // RGB or RGBA
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    appendChunk(png, "IHDR", ihdr, 13);
    const char intent = 0; // perceptual: the pixels are sRGB
    appendChunk(png, "sRGB", &intent, 1);
    appendChunk(png, "IDAT", packed.constData(), packed.size());
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace QuilmoCore::PngEncoder
