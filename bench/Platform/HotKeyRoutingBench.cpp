#include "hotkeys/GrabRules.h"
#include "hotkeys/GrabTable.h"

#include <benchmark/benchmark.h>

// Every key press that reaches the root while our grabs are active goes through this lookup.
static void BM_HotKeyPressRouting(benchmark::State& state)
{
    using namespace Platform::HotKeys;
    GrabTable table;
    const ModifierBits bits;
    for (std::uint8_t i = 0; i < 7; ++i) {
        GrabTable::Grab grab;
        grab.id = {0x5452564E, i + 1u};
        grab.keycodes = {static_cast<std::uint8_t>(10 + i)};
        grab.mask = kXControl | kXShift;
        table.add(grab);
    }
    std::uint32_t time = 0;
    for (auto _ : state) {
        time += 2000; // far apart: each is a fresh press, not auto-repeat
        const auto result = table.press(15, significantState(kXControl | kXShift | kXMod2, bits), time);
        benchmark::DoNotOptimize(result);
        table.release(15);
    }
}
BENCHMARK(BM_HotKeyPressRouting);
