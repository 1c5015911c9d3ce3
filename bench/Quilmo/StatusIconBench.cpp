#include "menu/StatusIcon.h"

#include <benchmark/benchmark.h>

// The panel repaints the tray icon on every expose and scale change; the glyph is drawn from
// vectors each time.
static void BM_StatusIconRender(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const double scale = static_cast<double>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(Quilmo::StatusIcon::render(points, scale));
}
BENCHMARK(BM_StatusIconRender)->Args({22, 1})->Args({24, 2})->Args({48, 2})->Unit(benchmark::kMicrosecond);
