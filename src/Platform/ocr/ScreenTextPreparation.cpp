#include "ocr/ScreenTextPreparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace Platform {

QuilmoCore::Rect PreparedImage::toNormalised(const QRect& box) const
{
    const double w = original.width();
    const double h = original.height();
    if (w <= 0 || h <= 0)
        return {};
    // QRect's right() is inclusive; work on the half-open edges.
    const double x0 = std::clamp((box.left() - pad) / scaleX, 0.0, w);
    const double x1 = std::clamp((box.left() + box.width() - pad) / scaleX, 0.0, w);
    const double y0 = std::clamp((box.top() - pad) / scaleY, 0.0, h);
    const double y1 = std::clamp((box.top() + box.height() - pad) / scaleY, 0.0, h);
    return {x0 / w, 1.0 - y1 / h, (x1 - x0) / w, (y1 - y0) / h};
}

namespace ScreenTextPreparation {

namespace {

std::array<int, 256> histogram(const QImage& grey)
{
    std::array<int, 256> counts{};
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < width; ++x)
            ++counts[row[x]];
    }
    return counts;
}

// Screen backgrounds are flat: the commonest grey level (in coarse bins, so gradients and
// anti-aliasing do not split it) is the background.
int backgroundLevel(const std::array<int, 256>& counts)
{
    int bestBin = 0;
    int bestCount = -1;
    for (int bin = 0; bin < 32; ++bin) {
        int c = 0;
        for (int i = 0; i < 8; ++i)
            c += counts[bin * 8 + i];
        if (c > bestCount) {
            bestCount = c;
            bestBin = bin;
        }
    }
    int level = bestBin * 8;
    for (int i = 1; i < 8; ++i)
        if (counts[bestBin * 8 + i] > counts[level])
            level = bestBin * 8 + i;
    return level;
}

int percentile(const std::array<int, 256>& counts, double fraction)
{
    long long total = 0;
    for (int c : counts)
        total += c;
    const long long wanted = static_cast<long long>(fraction * double(total));
    long long seen = 0;
    for (int i = 0; i < 256; ++i) {
        seen += counts[i];
        if (seen > wanted)
            return i;
    }
    return 255;
}

void invert(QImage& grey)
{
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = uchar(255 - row[x]);
    }
}

// Stretches the range between the darkest ink and the background to the full scale, so light
// grey secondary text does not vanish under the recogniser's own thresholding.
bool stretch(QImage& grey, int low, int high)
{
    if (high - low < 16)
        return false;
    std::array<uchar, 256> map{};
    for (int i = 0; i < 256; ++i)
        map[i] = uchar(std::clamp((i - low) * 255 / (high - low), 0, 255));
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = map[row[x]];
    }
    return true;
}

// The minimum of every window of 2 * radius + 1 values along a line, in constant time a value:
// minima running forward and backward within blocks of the window's size, so a window is the
// minimum of one value of each of the two blocks it spans.
void windowMinimum(const uchar* in, int inStride, uchar* out, int outStride, int count, int radius,
                   std::vector<uchar>& forward, std::vector<uchar>& backward)
{
    const int size = 2 * radius + 1;
    forward.resize(size_t(count));
    backward.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const uchar v = in[i * inStride];
        forward[size_t(i)] = i % size == 0 ? v : std::min(forward[size_t(i - 1)], v);
    }
    for (int i = count - 1; i >= 0; --i) {
        const uchar v = in[i * inStride];
        backward[size_t(i)] = (i + 1) % size == 0 || i == count - 1 ? v : std::min(backward[size_t(i + 1)], v);
    }
    for (int i = 0; i < count; ++i) {
        const int first = std::max(0, i - radius), last = std::min(count - 1, i + radius);
        uchar m = 0;
        if (first / size != last / size)
            m = std::min(backward[size_t(first)], forward[size_t(last)]);
        else if (first % size == 0)
            m = forward[size_t(last)];
        else // a window cut short by the end of the line
            m = backward[size_t(first)];
        out[i * outStride] = m;
    }
}

} // namespace

QImage localMinimum(const QImage& grey, int radius)
{
    const int w = grey.width(), h = grey.height();
    QImage both(w, h, QImage::Format_Grayscale8);
    std::vector<uchar> forward, backward;
    for (int y = 0; y < h; ++y)
        windowMinimum(grey.constScanLine(y), 1, both.scanLine(y), 1, w, radius, forward, backward);
    // Each column is copied out first, so its minima are written over the row minima they read.
    std::vector<uchar> column(static_cast<std::size_t>(h));
    const auto stride = int(both.bytesPerLine());
    uchar* bits = both.bits();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            column[size_t(y)] = bits[y * stride + x];
        windowMinimum(column.data(), 1, bits + x, stride, h, radius, forward, backward);
    }
    return both;
}

namespace {

// Ink whose neighbourhood is lighter than the darkest ink of the image is stretched so its
// darkest pixels become as dark: grey shortcuts then read like the labels beside them. Flat
// areas (the background, a faint gradient) are left as they are.
void evenContrast(QImage& grey, int radius, int background)
{
    const auto counts = histogram(grey);
    const int darkest = percentile(counts, 0.002);
    constexpr int kLeastDepth = 48; // less is a tint or a gradient, not text
    if (background - darkest < kLeastDepth)
        return;
    const QImage minimum = localMinimum(grey, radius);
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        const uchar* low = minimum.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int depth = background - low[x];
            if (depth < kLeastDepth || low[x] <= darkest + 16)
                continue;
            const int v = background - (background - row[x]) * (background - darkest) / depth;
            row[x] = uchar(std::clamp(v, 0, 255));
        }
    }
}

} // namespace

bool isHardEdged(const QImage& grey)
{
    if (grey.isNull())
        return false;
    const auto counts = histogram(grey);
    const int background = backgroundLevel(counts);
    const int darkest = percentile(counts, 0.001);
    if (background - darkest < 64)
        return false;
    // Text drawn without anti-aliasing is made of a few exact inks (a terminal colours names,
    // prompts and hashes apart), and nearly all its ink is one of them; anti-aliased text
    // spreads its edges over every grey between ink and background.
    std::vector<int> inks;
    long long ink = 0;
    for (int i = 0; i < 256; ++i)
        if (std::abs(i - background) > 24) {
            ink += counts[size_t(i)];
            inks.push_back(counts[size_t(i)]);
        }
    if (ink <= 50)
        return false;
    constexpr std::size_t kInks = 4;
    const std::size_t few = std::min(kInks, inks.size());
    std::partial_sort(inks.begin(), inks.begin() + std::ptrdiff_t(few), inks.end(), std::greater<>());
    const long long inFew = std::accumulate(inks.begin(), inks.begin() + std::ptrdiff_t(few), 0LL);
    return double(inFew) >= 0.96 * double(ink);
}

std::vector<Band> bands(const QImage& prepared, int count)
{
    const int h = prepared.height();
    if (count <= 1 || h < 2 || prepared.format() != QImage::Format_Grayscale8)
        return {{0, h}};
    const auto counts = histogram(prepared);
    const int threshold = backgroundLevel(counts) - 60;
    std::vector<int> inkPerRow(size_t(h), 0);
    long long total = 0;
    const int width = prepared.width();
    for (int y = 0; y < h; ++y) {
        const uchar* row = prepared.constScanLine(y);
        for (int x = 0; x < width; ++x)
            inkPerRow[size_t(y)] += row[x] < threshold;
        total += inkPerRow[size_t(y)];
    }
    if (total == 0)
        return {{0, h}};
    std::vector<Band> out;
    int top = 0;
    long long seen = 0;
    for (int b = 1; b < count; ++b) {
        const long long wanted = total * b / count;
        int y = top;
        while (y < h && seen < wanted)
            seen += inkPerRow[size_t(y++)];
        // Move on to the next row without ink and cut in the middle of that gap.
        while (y < h && inkPerRow[size_t(y)] > 0)
            seen += inkPerRow[size_t(y++)];
        int gapEnd = y;
        while (gapEnd < h && inkPerRow[size_t(gapEnd)] == 0)
            ++gapEnd;
        if (y >= h || gapEnd >= h)
            break;
        const int cut = (y + gapEnd) / 2;
        if (cut > top) {
            out.push_back({top, cut});
            top = cut;
        }
        seen = 0;
        for (int r = 0; r < top; ++r)
            seen += inkPerRow[size_t(r)];
    }
    out.push_back({top, h});
    return out;
}

std::vector<QRect> unreadInk(const QImage& prepared, const std::vector<QRect>& read, int lineHeight, int most)
{
    const int w = prepared.width(), h = prepared.height();
    if (prepared.format() != QImage::Format_Grayscale8 || w == 0 || h == 0 || lineHeight <= 0)
        return {};
    const int threshold = backgroundLevel(histogram(prepared)) - 96;
    std::vector<uchar> ink(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const uchar* row = prepared.constScanLine(y);
        for (int x = 0; x < w; ++x)
            ink[size_t(y) * size_t(w) + size_t(x)] = row[x] < threshold;
    }
    for (const QRect& r : read) {
        const QRect clear = r.adjusted(-2, -2, 2, 2).intersected(QRect(0, 0, w, h));
        for (int y = clear.top(); y <= clear.bottom(); ++y)
            std::fill_n(ink.begin() + std::ptrdiff_t(y) * w + clear.left(), clear.width(), uchar(0));
    }
    // Connected ink, 8 neighbours.
    std::vector<QRect> blobs;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!ink[size_t(start)])
            continue;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        stack.assign(1, start);
        ink[size_t(start)] = 0;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && ink[size_t(ny) * size_t(w) + size_t(nx)]) {
                        ink[size_t(ny) * size_t(w) + size_t(nx)] = 0;
                        stack.push_back(ny * w + nx);
                    }
                }
        }
        blobs.emplace_back(QPoint(x0, y0), QPoint(x1, y1));
    }
    // Letters of one word sit side by side, less than half a line apart.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < blobs.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < blobs.size(); ++j)
                if (blobs[i].adjusted(-lineHeight / 2, 0, lineHeight / 2, 0).intersects(blobs[j])) {
                    blobs[i] = blobs[i].united(blobs[j]);
                    blobs.erase(blobs.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
    }
    std::erase_if(blobs, [lineHeight](const QRect& r) {
        return r.height() < lineHeight * 2 / 5 || r.height() > lineHeight * 2 || r.width() < 2;
    });
    // Ink closer to a word read on its line than a space is the rest of that word, whose box the
    // models drew a letter short (its first glyph read again alone: "10-31.png 1").
    std::erase_if(blobs, [&](const QRect& blob) {
        return std::any_of(read.begin(), read.end(), [&](const QRect& r) {
            const int overlap = std::min(r.bottom(), blob.bottom()) - std::max(r.top(), blob.top()) + 1;
            const int apart = std::max(blob.left() - r.right(), r.left() - blob.right()) - 1;
            return overlap * 2 >= blob.height() && apart * 4 < lineHeight;
        });
    });
    std::sort(blobs.begin(), blobs.end(),
              [](const QRect& a, const QRect& b) { return a.width() * a.height() > b.width() * b.height(); });
    if (int(blobs.size()) > most)
        blobs.resize(size_t(std::max(0, most)));
    return blobs;
}

PreparationParams standard()
{
    PreparationParams p;
    p.targetLineHeight = 24;
    p.pad = 16;
    p.invertDarkBackground = true;
    p.stretchContrast = true;
    p.evenLocalContrast = true;
    // Bitmap glyphs read best doubled: more blurs their pixel steps into shapes the models
    // do not know.
    p.bitmapScale = 2;
    return p;
}

double typicalLineHeight(const QImage& grey)
{
    if (grey.isNull())
        return 0;
    const auto counts = histogram(grey);
    const int background = backgroundLevel(counts);
    const int threshold = background - 60;
    if (threshold <= 0)
        return 0;
    std::vector<int> runs;
    int run = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const bool ink = std::any_of(row, row + grey.width(), [threshold](uchar v) { return v < threshold; });
        if (ink) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    // Rules and specks are not lines of text.
    std::erase_if(runs, [](int r) { return r < 4; });
    if (runs.empty())
        return 0;
    std::nth_element(runs.begin(), runs.begin() + long(runs.size() / 2), runs.end());
    return runs[runs.size() / 2];
}

PreparedImage prepare(const QImage& image, const PreparationParams& params)
{
    PreparedImage out;
    out.original = image.size();
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return out;

    auto counts = histogram(grey);
    int background = backgroundLevel(counts);
    if (params.invertDarkBackground && background < 128) {
        invert(grey);
        out.inverted = true;
        background = 255 - background;
        std::reverse(counts.begin(), counts.end());
    }
    if (params.stretchContrast && stretch(grey, percentile(counts, 0.005), background))
        background = 255;

    const double line = typicalLineHeight(grey);
    if (params.evenLocalContrast && line > 0)
        evenContrast(grey, std::clamp(int(line), 4, 24), background);
    out.hardEdged = isHardEdged(grey);

    double scale = 1;
    if (params.fixedScale > 0) {
        scale = params.fixedScale;
    } else if (out.hardEdged && params.bitmapScale > 0) {
        scale = params.bitmapScale;
    } else if (params.targetLineHeight > 0 && line > 0) {
        const double target =
            out.hardEdged && params.bitmapLineHeight > 0 ? params.bitmapLineHeight : params.targetLineHeight;
        scale = std::clamp(target / line, 1.0, params.maxScale);
    }
    const double pixels = double(grey.width()) * grey.height();
    if (pixels * scale * scale > params.maxPixels)
        scale = std::max(1.0, std::sqrt(params.maxPixels / pixels));

    const int w = std::max(1, int(std::lround(grey.width() * scale)));
    const int h = std::max(1, int(std::lround(grey.height() * scale)));
    if (w != grey.width() || h != grey.height())
        grey = grey.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.scaleX = double(w) / image.width();
    out.scaleY = double(h) / image.height();

    out.pad = std::max(0, params.pad);
    QImage padded(w + 2 * out.pad, h + 2 * out.pad, QImage::Format_Grayscale8);
    padded.fill(uint(background));
    for (int y = 0; y < h; ++y)
        std::copy_n(grey.constScanLine(y), w, padded.scanLine(y + out.pad) + out.pad);
    out.image = std::move(padded);
    return out;
}

} // namespace ScreenTextPreparation

} // namespace Platform
