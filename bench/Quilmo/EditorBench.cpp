#include "../QuilmoCore/BenchPictures.h"
#include "clipboard/ClipboardImage.h"
#include "editor/CanvasView.h"
#include "render/Renderer.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

const QImage& capture4K()
{
    static const QImage image = BenchPictures::screenLike(3840, 2160);
    return image;
}

void move(QWidget* w, QPointF at, QEvent::Type type = QEvent::MouseMove)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One drag step on a 4K capture with 200 marks shown in a 1440 x 900 window: the draft changes
// and the canvas repaints (the cached page plus the draft).
void BM_CanvasDragStep(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    QuilmoCore::Document doc(capture4K());
    BenchPictures::addMixedMarks(doc, 200);
    Quilmo::CanvasView canvas(std::move(doc));
    canvas.resize(1440, 900 - 110);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&target); // builds the page cache, as the first paint of the window does
    const char keys[] = {'a', 'r', 'd', 'b'};
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar::fromLatin1(keys[state.range(0)])));
    QApplication::sendEvent(&canvas, &key);
    const QPointF start = canvas.imageRect().center();
    move(&canvas, start, QEvent::MouseButtonPress);
    int step = 0;
    for (auto _ : state) {
        ++step;
        move(&canvas, start + QPointF(100 + step % 300, 50 + (step * 7) % 200));
        canvas.render(&target);
        benchmark::ClobberMemory();
    }
    move(&canvas, start, QEvent::MouseButtonRelease);
}

// The end of a drag: the arrow becomes a mark and is drawn onto the cached page.
void BM_CanvasAddMark(benchmark::State& state)
{
    QuilmoCore::Document doc(capture4K());
    BenchPictures::addMixedMarks(doc, 200);
    Quilmo::CanvasView canvas(std::move(doc));
    canvas.resize(1440, 900 - 110);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&target);
    const QPointF start = canvas.imageRect().center();
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPointF end = start + QPointF(100 + step % 300, 50 + (step * 7) % 200);
        move(&canvas, start, QEvent::MouseButtonPress);
        move(&canvas, end);
        state.PauseTiming();
        canvas.render(&target); // the last drag step's repaint
        state.ResumeTiming();
        move(&canvas, end, QEvent::MouseButtonRelease);
        canvas.render(&target);
    }
}

// A new size (or an undo) draws the page again: the 4K picture scaled and its 200 marks.
void BM_CanvasRedrawPage(benchmark::State& state)
{
    QuilmoCore::Document doc(capture4K());
    BenchPictures::addMixedMarks(doc, 200);
    Quilmo::CanvasView canvas(std::move(doc));
    QImage target(1440, 900, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        canvas.resize(1440 - (++step % 2), 900 - 110);
        canvas.render(&target);
    }
}

// What Ctrl+C costs on a 4K capture: flatten, encode PNG, and the clipboard's PNG + TIFF.
void BM_CopyToClipboard(benchmark::State& state)
{
    QuilmoCore::Document doc(capture4K());
    BenchPictures::addMixedMarks(doc, 20);
    for (auto _ : state) {
        const auto png = QuilmoCore::Renderer::pngData(doc);
        Platform::ImageClipboard::copy(*png);
    }
}

// The clipboard part alone: PNG data to the PNG + TIFF contents.
void BM_ClipboardContents(benchmark::State& state)
{
    const auto png = QuilmoCore::Renderer::pngData(QuilmoCore::Document(capture4K()));
    for (auto _ : state) {
        auto data = Platform::ImageClipboard::mimeDataFor(*png);
        benchmark::DoNotOptimize(data);
    }
}

} // namespace

// Tools: 0 arrow, 1 rectangle, 2 pen (a growing stroke), 3 blur.
BENCHMARK(BM_CanvasDragStep)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasAddMark)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasRedrawPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClipboardContents)->Unit(benchmark::kMillisecond)->UseRealTime();
