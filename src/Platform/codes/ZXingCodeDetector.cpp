#include "codes/ZXingCodeDetector.h"

#include "log/Log.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <algorithm>
#include <future>

namespace Platform {

namespace {
using QuilmoCore::CodeDetection;
using QuilmoCore::Rect;

// Luminance, with transparent parts seen over white as a viewer would show them. Weighted by
// hand: the toolkit's own grey conversion works in linear light and costs most of a quick read
// of a full screen, while the searches only need dark told from light.
QImage luminance(const QImage& image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    QImage opaque;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    } else {
        opaque = image.convertToFormat(QImage::Format_RGB32);
    }
    if (opaque.isNull())
        return {};
    QImage gray(opaque.size(), QImage::Format_Grayscale8);
    if (gray.isNull())
        return {};
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        uchar* out = gray.scanLine(y);
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb p = in[x];
            out[x] = uchar((306 * qRed(p) + 601 * qGreen(p) + 117 * qBlue(p) + 512) >> 10);
        }
    }
    return gray;
}

// The engine's quadrilateral (pixels, top-left origin) as a normalised y-up box.
Rect normalisedBox(const ZXing::Position& position, int width, int height)
{
    int minX = position[0].x, maxX = position[0].x, minY = position[0].y, maxY = position[0].y;
    for (const auto& p : position) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double w = width, h = height;
    const auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
    const double x0 = clamp01(minX / w), x1 = clamp01((maxX + 1) / w);
    const double y0 = clamp01((h - (maxY + 1)) / h), y1 = clamp01((h - minY) / h);
    return {x0, y0, x1 - x0, y1 - y0};
}

struct Search {
    ZXing::BarcodeFormats formats;
    bool tryHarder;
    bool tryRotate;
    bool tryDownscale;
    ZXing::Binarizer binarizer = ZXing::Binarizer::LocalAverage;
};
// Quick: every kind, linear codes turned a quarter as well, at full resolution only. It reads
// the codes people show on screens in a few milliseconds.
constexpr Search kQuick{ZXing::BarcodeFormat::Any, false, true, false};
// Light-on-dark matrix codes, as dark themes and posters show them.
constexpr Search kInverted{ZXing::BarcodeFormat::MatrixCodes, false, false, false};
// Bars as screens draw them: the local-average threshold blurs narrow bars of a page zoomed by
// a fractional factor (1.25, 1.5) into their neighbours; one fixed threshold keeps them apart.
// Every row is tried: the quick search looks at a few rows only and misses short bars between.
constexpr Search kSharpBars{ZXing::BarcodeFormat::LinearCodes, true, false, false, ZXing::Binarizer::FixedThreshold};
// Bars stretched to twice their width, where one-pixel modules smoothed across two pixels
// become wide enough to measure; runs beside the quick search, so it costs no wait.
constexpr Search kWideBars{ZXing::BarcodeFormat::LinearCodes, false, false, false, ZXing::Binarizer::FixedThreshold};
// Careful: every row and smaller copies of the image; several times slower, so only when the
// quick searches found nothing.
constexpr Search kCareful{ZXing::BarcodeFormat::Any, true, true, true};

// Boxes are normalised, so a search on a stretched copy gives boxes for the original.
void collect(const QImage& gray, const Search& search, std::vector<CodeDetection>& out)
{
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(search.formats);
    hints.setTryHarder(search.tryHarder);
    hints.setTryRotate(search.tryRotate);
    hints.setTryDownscale(search.tryDownscale);
    hints.setBinarizer(search.binarizer);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        // With ZX_USE_UTF8 (set for this target) text() is the UTF-8 conversion; utf8() is private in 1.4.
        const std::string text = result.text();
        out.push_back({QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                       normalisedBox(result.position(), gray.width(), gray.height())});
    }
}

// Twice as wide, each new pixel a linear blend of its two nearest, centres aligned as a smooth
// scale would place them. Done by hand: the general smooth scale costs thirty times as much on
// a full screen and would be the slowest step of the whole reading.
QImage twiceAsWide(const QImage& gray)
{
    const int w = gray.width();
    QImage wide(w * 2, gray.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* in = gray.constScanLine(y);
        uchar* out = wide.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int left = in[std::max(0, x - 1)], here = in[x], right = in[std::min(w - 1, x + 1)];
            out[2 * x] = uchar((3 * here + left + 2) / 4);
            out[2 * x + 1] = uchar((3 * here + right + 2) / 4);
        }
    }
    return wide;
}

QImage inverted(const QImage& gray)
{
    QImage negative = gray.copy();
    negative.invertPixels();
    return negative;
}
} // namespace

std::vector<CodeDetection> ZXingCodeDetector::detect(const QImage& image) const
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    try {
        const QImage gray = luminance(image);
        if (gray.isNull())
            throw QuilmoCore::CodeDetectionError("could not convert the image");
        auto light = std::async(std::launch::async, [&gray] {
            std::vector<CodeDetection> found;
            collect(inverted(gray), kInverted, found);
            return found;
        });
        auto wide = std::async(std::launch::async, [&gray] {
            std::vector<CodeDetection> found;
            collect(twiceAsWide(gray), kWideBars, found);
            return found;
        });
        auto sharp = std::async(std::launch::async, [&gray] {
            std::vector<CodeDetection> found;
            collect(gray, kSharpBars, found);
            return found;
        });
        std::vector<CodeDetection> found;
        collect(gray, kQuick, found);
        // A code read by several searches is one code.
        auto add = [&found](std::vector<CodeDetection> detections) {
            for (CodeDetection& d : detections) {
                const bool seen = std::any_of(found.begin(), found.end(), [&](const CodeDetection& f) {
                    return f.payload == d.payload && f.box.intersects(d.box);
                });
                if (!seen)
                    found.push_back(std::move(d));
            }
        };
        add(sharp.get());
        add(light.get());
        add(wide.get());
        if (found.empty())
            collect(gray, kCareful, found);
        return found;
    } catch (const QuilmoCore::CodeDetectionError&) {
        throw;
    } catch (const std::exception& e) {
        qCWarning(Log::codes) << "code detector failed:" << e.what();
        throw QuilmoCore::CodeDetectionError(e.what());
    }
}

} // namespace Platform
