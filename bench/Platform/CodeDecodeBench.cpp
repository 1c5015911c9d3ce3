/*
 * Times the code reader on a synthetic desktop picture, first in memory and then as whole
 * processes started for one PNG file. busyScreen paints the picture. BM_ReadCodes passes it
 * straight to the reader, while the per-file benchmarks get it through screenFile, which saves the
 * 1080p one-code picture once, and hand its path to runPerFile. Painting and saving happen before
 * the timed loops, so the figures hold just the reading or the process run.
 */
#include "codes/CodeReader.h"
#include "codes/ZXingCodeDetector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <random>

namespace {
// A busy desktop: gradient, windows full of text, coloured boxes, and no code, one QR code, or
// several codes of different kinds (a QR code, a Code 128 on a page zoomed to 150 %, an EAN-13).
QImage busyScreen(int width, int height, int codes)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0x2b, 0x3a, 0x55));
    gradient.setColorAt(1, QColor(0xd8, 0xde, 0xe9));
    p.fillRect(image.rect(), gradient);
    // The seed is fixed so that runs of one build draw the same text and boxes and their times can
    // be compared.
    std::mt19937 rng(3);
    // The layout is written for a 1920-wide screen and multiplied by s. At 3840, s is 2, so the 13
    // px font becomes 26 px and a 560 px window 1120 px.
    const double s = width / 1920.0;
    QFont font;
    font.setPixelSize(int(13 * s));
    p.setFont(font);
    for (int w = 0; w < 6; ++w) {
        const QRect win(int((40 + w * 300) * s), int((60 + (w % 3) * 300) * s), int(560 * s), int(420 * s));
        p.fillRect(win, QColor(245, 245, 245));
        // Pulling the bottom edge up by the height less 28 leaves a title strip: at s = 1, 420 -
        // 28 = 392 is cut off and 28 px remain.
        p.fillRect(win.adjusted(0, 0, 0, -win.height() + int(28 * s)), QColor(60, 90, 140));
        p.setPen(QColor(40, 40, 40));
        for (int line = 0; line < 22; ++line)
            p.drawText(win.x() + int(10 * s), win.y() + int((50 + line * 17) * s),
                       QStringLiteral("Linha %1: lorem ipsum dolor sit amet 0123456789 %2").arg(line).arg(rng()));
    }
    // The boxes are 10 to 69 px on a side at either screen size. They go down before the codes, so
    // none of them can cover a code.
    for (int i = 0; i < 200; ++i)
        p.fillRect(int(rng() % width), int(rng() % height), int(10 + rng() % 60), int(10 + rng() % 60),
                   QColor::fromRgb(rng() & 0xffffff));
    auto place = [&](const char* file, double zoom, QPoint at, Qt::TransformationMode mode) {
        QImage code(QStringLiteral(LUMZO_TEST_DATA "/codes/") + QLatin1String(file));
        code = code.scaled(code.size() * s * zoom, Qt::KeepAspectRatio, mode);
        at *= s;
        // The white border gives the code the quiet margin that readers look for against the busy
        // background. It is filled before the code is drawn, since it covers the code's own area
        // too.
        p.fillRect(QRect(at, code.size()).adjusted(-8, -8, 8, 8), Qt::white);
        p.drawImage(at, code);
    };
    if (codes >= 1)
        place("qr-url.png", 1, {1500, 700}, Qt::FastTransformation);
    // The argument is a level, not a count: 2 adds two more codes to the QR code, so three are on
    // the screen.
    if (codes >= 2) {
        place("code128.png", 1.5, {1000, 700}, Qt::SmoothTransformation);
        place("ean13.png", 1, {400, 700}, Qt::FastTransformation);
    }
    return image;
}

void BM_ReadCodes(benchmark::State& state)
{
    const QImage screen = busyScreen(int(state.range(0)), int(state.range(0)) * 9 / 16, int(state.range(1)));
    const Platform::ZXingCodeDetector detector;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto outcome = QuilmoCore::CodeReader::read(screen, detector);
        found = std::size_t(outcome.codes.size());
        benchmark::DoNotOptimize(found);
    }
    // The count from the last pass is shown beside the time, so a fast result that found too few
    // codes can be told from a good one.
    state.counters["codes"] = double(found);
}
// What a script pays per file, process start included: `lumzo --read-code` beside `zbarimg`
// on the same 1080p screenshot with one code.
void runPerFile(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    // A bare name such as zbarimg is looked up in PATH, while a full path is tested as a file. The
    // benchmark is skipped when neither gives an executable.
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable()) {
        state.SkipWithError("not installed");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        benchmark::DoNotOptimize(process.exitCode());
    }
}

QString screenFile()
{
    // The lambda runs on the first call alone; later calls return the stored path without painting
    // or saving again.
    static const QString path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("lumzo-bench-codes-1080p.png"));
        busyScreen(1920, 1080, 1).save(file);
        return file;
    }();
    return path;
}

void BM_ReadCodeCommandPerFile(benchmark::State& state)
{
    const QString lumzo = QCoreApplication::applicationDirPath() + QStringLiteral("/lumzo");
    runPerFile(state, lumzo, {QStringLiteral("--read-code"), screenFile()});
}

void BM_ZbarimgPerFile(benchmark::State& state)
{
    runPerFile(state, QStringLiteral("zbarimg"), {QStringLiteral("-q"), screenFile()});
}
} // namespace

BENCHMARK(BM_ReadCodes)
    ->ArgNames({"width", "codes"})
    ->Args({1920, 1})
    ->Args({1920, 2})
    ->Args({1920, 0})
    ->Args({3840, 1})
    ->Args({3840, 2})
    ->Args({3840, 0})
    ->Unit(benchmark::kMillisecond);
// Real time is needed because the work is done in a child process, whose CPU time is not part of
// this process's own.
BENCHMARK(BM_ReadCodeCommandPerFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZbarimgPerFile)->Unit(benchmark::kMillisecond)->UseRealTime();
