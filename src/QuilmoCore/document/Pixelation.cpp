#include "document/Pixelation.h"

#include <QColorSpace>
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace QuilmoCore::Pixelation {

double blockSize(int width, int height)
{
    return std::max(std::max(width, height) / 80.0, 8.0);
}

namespace {

// Blocks along one axis: for each block, the first pixel index and one past the last.
// Indices count from the anchoring edge; a pixel belongs to the block that holds its centre.
std::vector<std::pair<int, int>> blockSpans(int length, double block)
{
    std::vector<std::pair<int, int>> spans;
    int start = 0;
    for (int k = 1; start < length; ++k) {
        int end = 0;
        // First pixel whose centre lies at or past k * block.
        end = static_cast<int>(std::ceil(k * block - 0.5));
        end = std::clamp(end, start + 1, length);
        spans.emplace_back(start, end);
        start = end;
    }
    return spans;
}

void pixelateRows(const QImage& src, QImage& dst, const std::vector<std::pair<int, int>>& columns,
                  const std::vector<std::pair<int, int>>& rowsFromBottom, std::size_t first, std::size_t last)
{
    const int height = src.height();
    std::vector<std::uint64_t> sums(columns.size() * 4);
    for (std::size_t b = first; b < last; ++b) {
        // Rows counted from the bottom map to QImage rows counted from the top.
        const int topRow = height - rowsFromBottom[b].second;
        const int bottomRow = height - rowsFromBottom[b].first; // one past
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = topRow; y < bottomRow; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // Two channels per 32-bit word, 16 bits each: 256 pixels fit before a lane overflows.
                std::uint64_t rb = 0, ag = 0;
                for (int x0 = columns[c].first; x0 < columns[c].second; x0 += 256) {
                    const int x1 = std::min(columns[c].second, x0 + 256);
                    std::uint32_t rbLanes = 0, agLanes = 0;
                    for (int x = x0; x < x1; ++x) {
                        const QRgb p = line[x];
                        rbLanes += p & 0x00FF00FFu;
                        agLanes += (p >> 8) & 0x00FF00FFu;
                    }
                    rb += (std::uint64_t(rbLanes >> 16) << 32) | (rbLanes & 0xFFFFu);
                    ag += (std::uint64_t(agLanes >> 16) << 32) | (agLanes & 0xFFFFu);
                }
                sums[c * 4] += ag >> 32;             // alpha
                sums[c * 4 + 1] += rb >> 32;         // red
                sums[c * 4 + 2] += ag & 0xFFFFFFFFu; // green
                sums[c * 4 + 3] += rb & 0xFFFFFFFFu; // blue
            }
        }
        const std::uint64_t rows = static_cast<std::uint64_t>(bottomRow - topRow);
        std::vector<QRgb> colours(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::uint64_t n = rows * static_cast<std::uint64_t>(columns[c].second - columns[c].first);
            const auto avg = [&](int i) { return static_cast<int>((sums[c * 4 + i] + n / 2) / n); };
            colours[c] = qRgba(avg(1), avg(2), avg(3), avg(0));
        }
        for (int y = topRow; y < bottomRow; ++y) {
            auto* line = reinterpret_cast<QRgb*>(dst.scanLine(y));
            for (std::size_t c = 0; c < columns.size(); ++c)
                std::fill(line + columns[c].first, line + columns[c].second, colours[c]);
        }
    }
}

} // namespace

std::optional<QImage> pixelate(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Premultiplied averages keep transparent pixels from bleeding their hidden colour. Opaque
    // captures (RGB32) already have that layout, so they are read as they are.
    const bool direct = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    const QImage src = direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (src.isNull())
        return std::nullopt;
    QImage dst(src.size(), src.format());
    if (dst.isNull())
        return std::nullopt;

    const double block = blockSize(src.width(), src.height());
    const auto columns = blockSpans(src.width(), block);
    const auto rows = blockSpans(src.height(), block);

    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({hardware, 8, rows.size()});
    if (workers <= 1 || src.width() * static_cast<qint64>(src.height()) < 512 * 512) {
        pixelateRows(src, dst, columns, rows, 0, rows.size());
    } else {
        std::vector<std::jthread> threads;
        const std::size_t per = (rows.size() + workers - 1) / workers;
        for (std::size_t first = 0; first < rows.size(); first += per) {
            const std::size_t last = std::min(rows.size(), first + per);
            threads.emplace_back([&, first, last] { pixelateRows(src, dst, columns, rows, first, last); });
        }
    }
    dst.setColorSpace(image.colorSpace());
    return dst;
}

QImage opaqueFallback(QSize size)
{
    QImage grey(size, QImage::Format_ARGB32_Premultiplied);
    if (!grey.isNull())
        grey.fill(QColor(128, 128, 128));
    return grey;
}

} // namespace QuilmoCore::Pixelation
