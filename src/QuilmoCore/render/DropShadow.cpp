#include "render/DropShadow.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace QuilmoCore::DropShadow {

namespace {

// The half-width of each of the three boxes whose repeated average matches a Gaussian of
// deviation sigma (three boxes of width d, d = sigma * 3 * sqrt(2 pi) / 4, rounded).
int boxRadius(double sigma)
{
    const double d = std::floor(sigma * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5);
    return std::max(0, static_cast<int>(d) / 2);
}

void boxRow(const unsigned char* in, unsigned char* out, int length, int radius)
{
    const int window = 2 * radius + 1;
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
        out[i] = static_cast<unsigned char>((sum + window / 2) / window);
    }
}

// Vertical box over whole rows at once, so memory is read row by row.
void boxColumns(unsigned char* data, int width, int height, int stride, int radius, std::vector<unsigned char>& scratch)
{
    const int window = 2 * radius + 1;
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
            out[x] = static_cast<unsigned char>((sums[x] + window / 2) / window);
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(scratch.data() + std::size_t(y) * width, width, data + std::size_t(y) * stride);
}

} // namespace

void blurAlpha(unsigned char* alpha, int width, int height, int stride, double sigma)
{
    const int radius = boxRadius(sigma);
    if (radius <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<unsigned char> row(width);
    std::vector<unsigned char> scratch;
    for (int pass = 0; pass < 3; ++pass)
        for (int y = 0; y < height; ++y) {
            unsigned char* line = alpha + std::size_t(y) * stride;
            boxRow(line, row.data(), width, radius);
            std::copy(row.begin(), row.end(), line);
        }
    for (int pass = 0; pass < 3; ++pass)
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
    const QRect area = toDevice.mapRect(bounds).toAlignedRect().adjusted(-int(margin), -int(margin), int(margin), int(margin)) & deviceArea;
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
    for (int y = 0; y < area.height(); ++y) {
        const uchar* in = layer.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            out[x] = qRgba(0, 0, 0, int(std::lround(in[x] * kAlpha)));
    }
    shadow.setDevicePixelRatio(dpr);
    target.save();
    target.setWorldTransform(QTransform());
    target.drawImage(QPointF(area.x() / dpr, area.y() / dpr), shadow);
    target.restore();
}

} // namespace QuilmoCore::DropShadow
