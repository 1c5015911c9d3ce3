/*
 * Times the pixelated copy of a whole picture at two sizes, on a pattern computed from the
 * coordinates so that each run gets the same pixels.
 */
#include "document/Pixelation.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A busy 4K capture: gradients and text-like stripes, so the averages do real work.
QImage busyCapture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The masks wrap each channel at 256: at x = 40 red is 280 & 255 = 24.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
    }
    return image;
}

void BM_PixelatedCopy(benchmark::State& state)
{
    const QImage image = busyCapture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto copy = QuilmoCore::Pixelation::pixelate(image);
        benchmark::DoNotOptimize(copy);
    }
    // Items are pixels, 2,073,600 per iteration at 1920 x 1080, so the rates of both sizes compare
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

} // namespace

BENCHMARK(BM_PixelatedCopy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
