// One screencast buffer into the encoder's picture, per frame on the stream's own thread: a
// 1080p BGRx buffer at the stride the compositor uses (7680), whole, as an area, and in the
// byte order that needs a swap. At 30 frames a second the budget is 33 ms a frame for
// everything; this copy is meant to take a small part of it.

#include "recorder/StreamFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void StreamPicture(benchmark::State& state, Platform::StreamFrame::Layout layout, std::optional<QRect> area)
{
    const QSize size(1920, 1080);
    const int stride = 7680;
    std::vector<std::uint8_t> buffer(std::size_t(stride) * std::size_t(size.height()));
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = std::uint8_t(i * 31);
    const Platform::StreamFrame::Buffer view{buffer.data(), buffer.size(), stride, layout, size};
    for (auto _ : state) {
        QImage picture = Platform::StreamFrame::picture(view, std::nullopt, area);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

} // namespace

BENCHMARK_CAPTURE(StreamPicture, bgrx_whole, Platform::StreamFrame::Layout::Bgrx, std::nullopt)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StreamPicture, rgbx_whole, Platform::StreamFrame::Layout::Rgbx, std::nullopt)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StreamPicture, bgrx_area_800x600, Platform::StreamFrame::Layout::Bgrx, QRect(300, 200, 800, 600))
    ->Unit(benchmark::kMillisecond);
