#include "capture/AreaPainting.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// One overlay frame over a still of the screen (the case without a compositor, the costlier
// one): a whole repaint when the overlay appears, and the small repaint of one drag step.
void paintOverlay(benchmark::State& state, bool wholeFrame)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    QImage still(w, h, QImage::Format_RGB32);
    still.fill(QColor(40, 90, 160));
    QImage target(w, h, QImage::Format_RGB32);
    Quilmo::AreaScene scene;
    scene.view = QSizeF(w, h);
    scene.backdrop = &still;
    scene.selection = QRectF(w / 4.0, h / 4.0, w / 3.0, h / 3.0);
    scene.sizeLabel = QString::fromUtf8("640 × 360");
    const QRectF step =
        scene.selection->united(Quilmo::sizeLabelBox(*scene.selection, scene.sizeLabel)).adjusted(-2, -2, 2, 2);
    for (auto _ : state) {
        QPainter painter(&target);
        Quilmo::paintArea(painter, wholeFrame ? QRectF(0, 0, w, h) : step, scene);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    if (wholeFrame)
        state.SetBytesProcessed(state.iterations() * qint64(w) * h * 4);
}

void BM_AreaOverlayWholeFrame(benchmark::State& state)
{
    paintOverlay(state, true);
}
void BM_AreaOverlayDragStep(benchmark::State& state)
{
    paintOverlay(state, false);
}

} // namespace

BENCHMARK(BM_AreaOverlayWholeFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaOverlayDragStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
