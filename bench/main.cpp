#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

// Benchmarks that paint text, use Qt's image machinery or paint widgets need an application; offscreen
// keeps them independent of a display.
int main(int argc, char** argv)
{
    // As the program does: the recogniser's OpenMP runtime reads its thread limit as it loads, and
    // without it every engine's threads spin on all cores, so the reading figures measured the
    // spinning (a full screen on two cores: 35 s against 6 s).
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
        ::execv("/proc/self/exe", argv);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // widgets too: the canvas is measured as it paints
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
