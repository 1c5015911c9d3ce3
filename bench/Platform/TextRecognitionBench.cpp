/*
 * Times text recognition on rendered pictures of a small area, a full screen and a terminal, and
 * sets it beside the preparation step, the engine's start and memory, and command-line readers.
 * textImage and terminalImage draw the input without any randomness. The in-process readings go
 * through recognise, which loads the engine before timing, while plainReader and the read-text
 * benchmark save the picture first and time whole processes. The fixed iteration counts at the end
 * keep the slow cases short.
 */
#include "ocr/OCRLayout.h"
#include "ocr/ScreenTextPreparation.h"
#include "ocr/TesseractEngine.h"
#include "ocr/TextRecognizer.h"
#include "support/EngineChoices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// The lines mix accented Portuguese, code and addresses, so the reader meets letters, digits and
// punctuation of several kinds.
const QStringList kLines = {
    QStringLiteral("A atualização começará às três horas da manhã."),
    QStringLiteral("Você não está só: o avô pôs o pão e a maçã na mesa."),
    QStringLiteral("def parse_args(argv): return {k: v} # user_name"),
    QStringLiteral("https://www.example.com/docs?id=42 contato@empresa.com.br"),
};

QImage textImage(int width, int height, int pixelSize, int rows)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(QColor(0x1d, 0x1d, 0x1f));
    // Rows are one and a half font sizes apart. With 13 px text the step is 19.5 px, so the last
    // of 54 rows has its baseline at 10 + 19.5 * 54 = 1063, still inside 1080.
    const double step = pixelSize * 1.5;
    for (int row = 0; row < rows; ++row) {
        QString line = kLines[row % kLines.size()];
        // Wide pictures get lines of at least 150 characters so that text covers much of the
        // width; the 600 px area keeps its single lines. The filler depends on the row and the
        // length so far: row 0 starts with 46 characters, and 46 % 4 = 2 adds the third line next.
        while (width > 1000 && line.size() < 150)
            line += QLatin1String("  ") + kLines[(row + line.size()) % kLines.size()];
        // The point is the baseline, not the top of the text, so row 0 is drawn one step below the
        // 10 px margin.
        painter.drawText(QPointF(10, 10 + step * (row + 1)), line);
    }
    return image;
}

const QStringList kTerminalLines = {
    QStringLiteral("-rw-r--r-- 1 ana users  4096 May 12 09:30 relatorio_final.pdf"),
    QStringLiteral("drwxr-xr-x 2 root root  4096 Mar  3 17:45 bin -> usr/bin"),
    QStringLiteral("src/main.cpp:42:17: warning: unused variable 'indice' [-Wunused]"),
    QStringLiteral("tcp  LISTEN 0 128 127.0.0.1:5432 0.0.0.0:*  users:((\"postgres\",pid=812))"),
};

// A terminal filling the screen in an X core bitmap font (xterm's 6x13), drawn without
// anti-aliasing as the terminal draws it.
QImage terminalImage(int width, int height)
{
    // The id is -1 when the font file cannot be loaded. The picture is then drawn in the system's
    // monospace font, and its times should not be compared with those of the bitmap font.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/X11/misc/6x13.pcf.gz"));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(families.isEmpty() ? QStringLiteral("monospace") : families.first());
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The bound leaves one spare row below the last baseline for descenders. At 1080 px, row 81 is
    // the last, since 83 * 13 = 1079, which makes 82 rows.
    for (int row = 0; (row + 2) * 13 < height; ++row) {
        QString line = kTerminalLines[row % kTerminalLines.size()];
        // At 6 px a character, 1920 px hold 320 columns, and a line grows while it is shorter than
        // 320 - 90 = 230. No sample line with its gap reaches 90 characters, so the last addition
        // still ends before the right edge.
        while (line.size() < width / 6 - 90)
            line += QLatin1String("    ") + kTerminalLines[(row + line.size()) % kTerminalLines.size()];
        painter.drawText(QPointF(4, 13 * (row + 1)), line);
    }
    // Painting is ended before the font is taken out of the application's font list, so that the
    // painter is no longer using it. Removing it leaves the list as it was for the benchmarks that
    // follow.
    painter.end();
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
    return image;
}

// The in-process readings in these benchmarks all take their options from here, so a setting made
// through the environment reaches them alike.
QuilmoCore::OCROptions standardOptions(QuilmoCore::TextRecognizer& r)
{
    return TestSupport::optionsFromEnvironment(QuilmoCore::OCROptions::standard(r.supportedLanguages()));
}

// Common body of the three recognition benchmarks. The engine is made once and shared, while a new
// recognizer is built in each iteration, so its small cost is part of the time.
void recognise(benchmark::State& state, const QImage& image)
{
    auto engine = std::make_shared<Platform::TesseractEngine>(TestSupport::configFromEnvironment());
    { // load the models once, as the warm-up does
        QuilmoCore::TextRecognizer warm(engine);
        warm.recognize(image, standardOptions(warm));
    }
    for (auto _ : state) {
        QuilmoCore::TextRecognizer recognizer(engine);
        auto outcome = recognizer.recognize(image, standardOptions(recognizer));
        benchmark::DoNotOptimize(outcome);
    }
}

// 600 × 200, four lines of 14 px text: the typical area a user drags over.
void BM_RecogniseFourLineArea(benchmark::State& state)
{
    recognise(state, textImage(600, 200, 14, 4));
}

// A full 1080p screen of 13 px text.
void BM_RecogniseFullScreen(benchmark::State& state)
{
    recognise(state, textImage(1920, 1080, 13, 54));
}

// A full 1080p terminal in a bitmap font: the ink checks of hard-edged text run on every word.
void BM_RecogniseTerminalScreen(benchmark::State& state)
{
    recognise(state, terminalImage(1920, 1080));
}

// Runs the preparation alone on the same picture as BM_RecogniseFullScreen, so the two results
// show how much of a reading it takes.
void BM_PrepareFullScreen(benchmark::State& state)
{
    const QImage image = textImage(1920, 1080, 13, 54);
    for (auto _ : state) {
        auto prepared = Platform::ScreenTextPreparation::prepare(image, Platform::ScreenTextPreparation::standard());
        benchmark::DoNotOptimize(prepared);
    }
}

// Loading por+eng, as the first reading after the engine was let go pays it.
void BM_EngineStart(benchmark::State& state)
{
    // A small blank picture gives the engine next to nothing to read, so the time is nearly all
    // loading. The reading is still needed, as the purpose is to reach the state where a first
    // result is ready.
    QImage blank(64, 32, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (auto _ : state) {
        // A new engine in each iteration keeps the models of the last one from being reused
        // through it. It has the default configuration, not the one from the environment that
        // recognise uses.
        auto engine = std::make_shared<Platform::TesseractEngine>();
        QuilmoCore::TextRecognizer recognizer(engine);
        auto outcome = recognizer.recognize(blank, standardOptions(recognizer));
        benchmark::DoNotOptimize(outcome);
    }
}

// Returns this process's resident memory in KiB, or 0 when it cannot be read, as on systems
// without /proc.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages, not bytes. With 4096-byte pages the factor is 4, so
    // 25600 pages give 102400 KiB, or 100 MiB.
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// What the loaded engine costs in resident memory, and what is left after it is let go.
void BM_EngineResidentMemory(benchmark::State& state)
{
    // Drawn before the first measurement, so the picture and the font data it needs do not count
    // as the engine's memory.
    const QImage area = textImage(600, 200, 14, 4);
    long before = 0, loaded = 0, released = 0;
    for (auto _ : state) {
        before = residentKiB();
        auto engine = std::make_shared<Platform::TesseractEngine>();
        QuilmoCore::TextRecognizer recognizer(engine);
        auto outcome = recognizer.recognize(area, standardOptions(recognizer));
        benchmark::DoNotOptimize(outcome);
        loaded = residentKiB();
        // The engine object, the recognizer and the outcome are still alive at both later
        // readings, so the drop between them comes from what releaseIdle gives back.
        engine->releaseIdle();
        released = residentKiB();
    }
    // The values are differences for the whole process. Pages left over from earlier benchmarks
    // can be reused by the engine and make them smaller, so this one tells most when run alone.
    state.counters["loaded_MiB"] = double(loaded - before) / 1024;
    state.counters["after_release_MiB"] = double(released - before) / 1024;
}

// The plain command-line reader on the same pixels, process start included: what a user
// would run instead. Its OpenMP threads are left as they come.
void plainReader(benchmark::State& state, const QImage& image, const char* name)
{
    if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty()) {
        state.SkipWithError("tesseract is not installed");
        return;
    }
    // The name is fixed, so a later run overwrites the file instead of adding another. Different
    // pictures need different names.
    const QString file = QDir::temp().filePath(QLatin1String(name));
    image.save(file);
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("tesseract"),
                      {file, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("por+eng")});
        process.waitForFinished(120000);
        // Reading the output takes in the recognised text as a script would, and keeps it inside
        // the measured time.
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}

void BM_PlainReaderFourLineArea(benchmark::State& state)
{
    plainReader(state, textImage(600, 200, 14, 4), "lumzo-bench-text-600x200.png");
}

void BM_PlainReaderFullScreen(benchmark::State& state)
{
    plainReader(state, textImage(1920, 1080, 13, 54), "lumzo-bench-text-1080p.png");
}

void BM_PlainReaderTerminalScreen(benchmark::State& state)
{
    plainReader(state, terminalImage(1920, 1080), "lumzo-bench-terminal-1080p.png");
}

// `lumzo --read-text FILE` as a script runs it with no copy running: process start, engine
// start and the reading.
void BM_ReadTextCommandFourLineArea(benchmark::State& state)
{
    // The same name and the same pixels as in BM_PlainReaderFourLineArea, so it does not matter
    // which of the two writes the file last.
    const QString file = QDir::temp().filePath(QStringLiteral("lumzo-bench-text-600x200.png"));
    textImage(600, 200, 14, 4).save(file);
    const QString lumzo = QCoreApplication::applicationDirPath() + QStringLiteral("/lumzo");
    for (auto _ : state) {
        QProcess process;
        process.start(lumzo, {QStringLiteral("--read-text"), file});
        process.waitForFinished(120000);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}

} // namespace

BENCHMARK(BM_RecogniseFourLineArea)->Unit(benchmark::kMillisecond);
// Real time: the bands run on threads of their own.
BENCHMARK(BM_RecogniseFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Three iterations are set by hand because one full screen takes long, and the library would
// otherwise choose the count itself.
BENCHMARK(BM_RecogniseTerminalScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PrepareFullScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond)->Iterations(5);
// One pass is enough, since the counters keep the last pass alone and a repeat would start from a
// heap the first engine had already grown.
BENCHMARK(BM_EngineResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
// The reading happens in a child process, so CPU time here would show little more than the
// waiting; the other process benchmarks below use real time for the same reason.
BENCHMARK(BM_PlainReaderFourLineArea)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainReaderFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlainReaderTerminalScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReadTextCommandFourLineArea)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
