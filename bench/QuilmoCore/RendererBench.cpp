/*
 * Measures the way from a document to PNG bytes: rendering alone, rendering with encoding, and
 * encoding alone by three routes. The encoding-only benchmarks all start from the same rendered
 * capture without marks, so their times and sizes can be set side by side. Each MB counter holds
 * the output size of the last iteration, in millions of bytes.
 */
#include "BenchPictures.h"
#include "render/PngEncoder.h"
#include "render/Renderer.h"

#include <QBuffer>
#include <cstring>
#include <QImageWriter>
#include <benchmark/benchmark.h>

namespace {

const QImage& capture4K()
{
    // Painted once, on the first call. As a global it would draw text before main has created the
    // application.
    static const QImage image = BenchPictures::screenLike(3840, 2160);
    return image;
}

void BM_RenderDocument(benchmark::State& state)
{
    // The document and its marks are built outside the loop, so only the rendering is timed.
    QuilmoCore::Document doc(capture4K());
    BenchPictures::addMixedMarks(doc, int(state.range(0)));
    for (auto _ : state) {
        auto out = QuilmoCore::Renderer::render(doc);
        benchmark::DoNotOptimize(out);
    }
}

void BM_PngData(benchmark::State& state)
{
    QuilmoCore::Document doc(capture4K());
    BenchPictures::addMixedMarks(doc, 20);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = QuilmoCore::Renderer::pngData(doc);
        // A failed encode shows up as 0 MB in the report.
        bytes = png ? std::size_t(png->size()) : 0;
        benchmark::DoNotOptimize(png);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

// The encoder choice: Qt's default zlib level against the faster levels (quality 85 is level 1,
// 65 is level 3, 45 is level 5, -1 the default 6), on the RGB picture pngData encodes.
void BM_PngEncodeQuality(benchmark::State& state)
{
    QImage image = *QuilmoCore::Renderer::render(QuilmoCore::Document(capture4K()));
    // Relabels the pixels in place without converting them, which Qt allows only between formats
    // of equal depth. The encoder then sees a picture without alpha.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fresh array each time, so every iteration pays for growing the output and the size is
        // that of one picture.
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(int(state.range(0)));
        writer.write(image);
        bytes = std::size_t(data.size());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

BENCHMARK(BM_RenderDocument)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncodeQuality)->Arg(-1)->Arg(45)->Arg(65)->Arg(85)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
void BM_PngEncodeOurs(benchmark::State& state)
{
    QImage image = *QuilmoCore::Renderer::render(QuilmoCore::Document(capture4K()));
    image.reinterpretAsFormat(QImage::Format_RGB32);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto data = QuilmoCore::PngEncoder::encode(image, int(state.range(0)));
        bytes = data ? std::size_t(data->size()) : 0;
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
} // namespace
BENCHMARK(BM_PngEncodeOurs)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// The writer's single-stream form, side by side with the banded one above: the same unfiltered
// rows through one zlib stream on one thread (the IDAT payload only, so a lower bound on its time).
void BM_PngDeflateOneStream(benchmark::State& state)
{
    QImage image = *QuilmoCore::Renderer::render(QuilmoCore::Document(capture4K()));
    // PNG truecolour rows hold three bytes per pixel, so the fourth byte is dropped here, before
    // timing starts.
    image = image.convertToFormat(QImage::Format_RGB888);
    const qsizetype rowBytes = qsizetype(image.width()) * 3;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // One extra byte per row holds the PNG filter type, 0 for none. At 3840 x 2160 that is
        // 11,521 x 2160 = 24,885,360 bytes.
        QByteArray raw((rowBytes + 1) * image.height(), Qt::Uninitialized);
        char* out = raw.data();
        for (int y = 0; y < image.height(); ++y) {
            *out++ = 0;
            // Copied row by row because QImage pads its scan lines to four bytes, and that padding
            // must stay out of the stream.
            std::memcpy(out, image.constScanLine(y), std::size_t(rowBytes));
            out += rowBytes;
        }
        // qCompress puts a four-byte length before the zlib data, so the size counted is four
        // bytes over the stream itself.
        const QByteArray packed = qCompress(raw, int(state.range(0)));
        bytes = std::size_t(packed.size());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
} // namespace
BENCHMARK(BM_PngDeflateOneStream)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
