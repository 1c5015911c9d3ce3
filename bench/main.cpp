#include <QApplication>
#include <benchmark/benchmark.h>

// Benchmarks that paint text, use Qt's image machinery or paint widgets need an application; offscreen
// keeps them independent of a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // widgets too: the canvas is measured as it paints
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
