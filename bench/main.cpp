#include <QGuiApplication>
#include <benchmark/benchmark.h>

// Benchmarks that paint text or use Qt's image machinery need a GUI application; offscreen
// keeps them independent of a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
