// Convert plus encode of one screen picture (BGR0 → yuv420p BT.709 → H.264) at 1080p and 4K, for
// each x264 preset a live recording could use, side by side. The picture changes every frame (a
// scrolling pattern with text-like detail), as a busy screen does. Run it as it is (every core)
// and under `taskset -c 0,1` (two cores): a preset fits live 60 fps when its time stays under
// 16.7 ms there.

#include "recorder/MovieWriter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <thread>

namespace {

QImage busyPicture(QSize size, int shift)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(245, 245, 245));
    p.setPen(Qt::black);
    QFont font;
    font.setPixelSize(14);
    p.setFont(font);
    for (int y = -shift % 18; y < size.height(); y += 18)
        p.drawText(8, y,
                   QStringLiteral("%1  the quick brown fox jumps over the lazy dog 0123456789 ")
                       .arg(y + shift)
                       .repeated(size.width() / 420 + 1));
    p.fillRect(QRect((shift * 7) % size.width(), size.height() / 3, 300, 200), QColor(30, 120, 220));
    return image;
}

void ConvertAndEncode(benchmark::State& state, const char* preset)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    QTemporaryDir dir;
    Platform::MovieWriter::Options options;
    options.path = dir.filePath("bench.mov");
    options.size = size;
    options.framesPerSecond = 60;
    options.preset = QString::fromLatin1(preset);
    options.threads = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    Platform::MovieWriter writer(options);
    if (writer.open()) {
        state.SkipWithError("encoder did not open");
        return;
    }
    std::vector<QImage> pictures;
    for (int i = 0; i < 30; ++i)
        pictures.push_back(busyPicture(size, i * 5));
    qint64 slot = 0;
    for (auto _ : state) {
        writer.encodeVideo(pictures[std::size_t(slot % 30)], slot);
        writer.writePending();
        ++slot;
    }
    // Everything still in the encoder counts too.
    writer.finishVideo();
    writer.writePending();
    state.counters["MB/min at 60fps"] =
        benchmark::Counter(double(writer.bytesWritten() + writer.outstandingBytes()) / double(slot) * 3600 / 1e6);
    state.SetItemsProcessed(qint64(state.iterations()));
}

} // namespace

BENCHMARK_CAPTURE(ConvertAndEncode, ultrafast, "ultrafast")
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(ConvertAndEncode, superfast, "superfast")
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(ConvertAndEncode, veryfast, "veryfast")
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
