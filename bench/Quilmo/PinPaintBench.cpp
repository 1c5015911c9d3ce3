#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
// One repaint of a pin while it zooms: the full-resolution image drawn smoothly into the window's
// backing store, as the pin's paint event does.
void BM_PinRepaint(benchmark::State& state)
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    const int side = int(state.range(0));
    QImage backing(side, side * 9 / 16, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&backing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(backing.rect()), image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0, 64), 1));
        p.drawRoundedRect(QRectF(backing.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        benchmark::DoNotOptimize(backing.constBits());
    }
}
} // namespace

BENCHMARK(BM_PinRepaint)->ArgName("width")->Arg(1344)->Arg(3840)->Unit(benchmark::kMillisecond);
