#include "render/DropShadow.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace QuilmoCore::DropShadow {

namespace {

// The half-widths of three box passes whose repeated average best matches a Gaussian of
// deviation sigma: a box of half-width r adds a variance of r (r + 1) / 3, so the passes mix
// the two whole radii around the ideal one.
std::array<int, 3> boxRadii(double sigma)
{
    const double ideal = (std::sqrt(1 + 4 * sigma * sigma) - 1) / 2; // a third of the variance each
    const int low = std::max(0, static_cast<int>(std::floor(ideal)));
    const auto variance = [](int r) { return r * (r + 1) / 3.0; };
    int best = 0;
    double bestError = 1e300;
    for (int high = 0; high <= 3; ++high) {
        const double error = std::abs((3 - high) * variance(low) + high * variance(low + 1) - sigma * sigma);
        if (error < bestError)
            bestError = error, best = high;
    }
    return {best >= 3 ? low + 1 : low, best >= 2 ? low + 1 : low, best >= 1 ? low + 1 : low};
}

// Division by the window width as a fixed-point multiply: the blur's inner loops are the
// renderer's hottest code.
struct Average {
    explicit Average(int window) : factor(((1u << 24) + unsigned(window) / 2) / unsigned(window)) {}
    // Rounded, so six passes do not wear the shadow away.
    unsigned char operator()(unsigned sum) const
    {
        return static_cast<unsigned char>(
            std::min<std::uint64_t>((sum * std::uint64_t(factor) + (1u << 23)) >> 24, 255));
    }
    unsigned factor;
};

void boxRow(const unsigned char* in, unsigned char* out, int length, int radius)
{
    const Average average(2 * radius + 1);
    int sum = 0;
    for (int i = 0; i < std::min(radius, length); ++i)
        sum += in[i];
    for (int i = 0; i < length; ++i) {
        const int enter = i + radius;
        const int leave = i - radius - 1;
        if (enter < length)
            sum += in[enter];
        if (leave >= 0)
            sum -= in[leave];
        out[i] = average(unsigned(sum));
    }
}

// Vertical box over whole rows at once, so memory is read row by row.
void boxColumns(unsigned char* data, int width, int height, int stride, int radius, std::vector<unsigned char>& scratch)
{
    const Average average(2 * radius + 1);
    scratch.assign(std::size_t(width) * height, 0);
    std::vector<int> sums(width, 0);
    for (int y = 0; y < std::min(radius, height); ++y)
        for (int x = 0; x < width; ++x)
            sums[x] += data[y * stride + x];
    for (int y = 0; y < height; ++y) {
        const int enter = y + radius;
        const int leave = y - radius - 1;
        if (enter < height) {
            const unsigned char* row = data + std::size_t(enter) * stride;
            for (int x = 0; x < width; ++x)
                sums[x] += row[x];
        }
        if (leave >= 0) {
            const unsigned char* row = data + std::size_t(leave) * stride;
            for (int x = 0; x < width; ++x)
                sums[x] -= row[x];
        }
        unsigned char* out = scratch.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = average(unsigned(sums[x]));
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(scratch.data() + std::size_t(y) * width, width, data + std::size_t(y) * stride);
}

} // namespace

void blurAlpha(unsigned char* alpha, int width, int height, int stride, double sigma)
{
    if (sigma <= 0 || width <= 0 || height <= 0)
        return;
    const std::array<int, 3> radii = boxRadii(sigma);
    std::vector<unsigned char> row(width);
    std::vector<unsigned char> scratch;
    for (const int radius : radii) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y) {
            unsigned char* line = alpha + std::size_t(y) * stride;
            // Rows the shape never reached stay empty across the horizontal passes.
            if (std::all_of(line, line + width, [](unsigned char a) { return a == 0; }))
                continue;
            boxRow(line, row.data(), width, radius);
            std::copy(row.begin(), row.end(), line);
        }
    }
    for (const int radius : radii)
        if (radius > 0)
            boxColumns(alpha, width, height, stride, radius, scratch);
}

void paintUnder(QPainter& target, const QRectF& bounds, double blur, const std::function<void(QPainter&)>& paintShape)
{
    if (blur <= 0 || bounds.isEmpty() || !target.device())
        return;
    QPaintDevice* device = target.device();
    const double dpr = device->devicePixelRatioF();
    const QTransform toDevice = target.worldTransform() * QTransform::fromScale(dpr, dpr);
    // The blur follows the drawing's scale, so a scaled view shows the same picture as the
    // flattened output.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double sigma = blur / 2 * scale;
    const double margin = std::ceil(3 * sigma) + 2;

    const QRect deviceArea = QRect(0, 0, int(std::ceil(device->width() * dpr)), int(std::ceil(device->height() * dpr)))
                                 .adjusted(-int(margin), -int(margin), int(margin), int(margin));
    const QRect area =
        toDevice.mapRect(bounds).toAlignedRect().adjusted(-int(margin), -int(margin), int(margin), int(margin)) &
        deviceArea;
    if (area.isEmpty())
        return;

    QImage layer(area.size(), QImage::Format_Alpha8);
    if (layer.isNull())
        return;
    layer.fill(0);
    {
        QPainter shape(&layer);
        shape.setRenderHints(target.renderHints());
        shape.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        paintShape(shape);
    }
    blurAlpha(layer.bits(), layer.width(), layer.height(), int(layer.bytesPerLine()), sigma);

    QImage shadow(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return;
    // Premultiplied black: only the alpha byte is set.
    static const std::array<QRgb, 256> shade = [] {
        std::array<QRgb, 256> t{};
        for (int a = 0; a < 256; ++a)
            t[std::size_t(a)] = qRgba(0, 0, 0, int(std::lround(a * kAlpha)));
        return t;
    }();
    for (int y = 0; y < area.height(); ++y) {
        const uchar* in = layer.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            out[x] = shade[in[x]];
    }
    shadow.setDevicePixelRatio(dpr);
    target.save();
    target.setWorldTransform(QTransform());
    target.drawImage(QPointF(area.x() / dpr, area.y() / dpr), shadow);
    target.restore();
}

} // namespace QuilmoCore::DropShadow
