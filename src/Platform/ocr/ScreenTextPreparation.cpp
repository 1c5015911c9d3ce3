#include "ocr/ScreenTextPreparation.h"

#include <algorithm>
#include <array>
#include <cmath>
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
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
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
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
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
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = map[row[x]];
    }
    return true;
}

} // namespace

PreparationParams standard()
{
    PreparationParams p;
    p.targetLineHeight = 24;
    p.pad = 16;
    p.invertDarkBackground = true;
    p.stretchContrast = true;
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

    double scale = 1;
    if (params.fixedScale > 0) {
        scale = params.fixedScale;
    } else if (params.targetLineHeight > 0) {
        const double line = typicalLineHeight(grey);
        if (line > 0)
            scale = std::clamp(params.targetLineHeight / line, 1.0, params.maxScale);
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
