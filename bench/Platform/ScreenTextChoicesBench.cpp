// Measures the preparation and page-segmentation choices of the text reader on rendered screen
// texts: the character error rate per kind of text, beside the plain command-line reader.
#include "ocr/OCRLayout.h"
#include "ocr/TesseractEngine.h"
#include "ocr/TextRecognizer.h"
#include "support/ScreenTextFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using TestSupport::ScreenTextFixture;

// One row of the comparison. The name is the benchmark's label and also the key of the engine
// cache in readWith, so two rows must not share it.
struct Choice {
    const char* name;
    Platform::PreparationParams prep;
    int psm;
    QStringList languages = {}; // empty: the standard choice
};

QString readWith(const Choice& choice, const QImage& image)
{
    Platform::TesseractConfig config;
    config.preparation = choice.prep;
    config.pageSegMode = choice.psm;
    // One engine per choice is kept for the life of the process, so a choice makes its engine at
    // its first image and reuses it for the rest. The config above takes effect just at that first
    // call.
    static std::map<std::string, std::shared_ptr<Platform::TesseractEngine>> engines;
    auto& engine = engines[choice.name];
    if (!engine)
        engine = std::make_shared<Platform::TesseractEngine>(config);
    QuilmoCore::TextRecognizer recognizer(engine);
    // The standard options are built from the languages the recognizer reports, and a row's own
    // list then replaces that part alone.
    QuilmoCore::OCROptions options = QuilmoCore::OCROptions::standard(recognizer.supportedLanguages());
    if (!choice.languages.isEmpty())
        options.languages = choice.languages;
    const auto outcome = recognizer.recognize(image, options);
    const auto* blocks = std::get_if<std::vector<QuilmoCore::RecognizedBlock>>(&outcome);
    // A result that holds no blocks becomes an empty text. It is still compared with the full
    // truth, so a failed reading shows up in the error rate instead of ending the run.
    return blocks ? QuilmoCore::OCRLayout::text(*blocks) : QString();
}

QString readWithPlainTool(const QString& pngPath)
{
    QProcess p;
    // The dash sends the text to standard output, which is read back after the process ends or 60
    // seconds have passed.
    p.start(QStringLiteral("tesseract"),
            {pngPath, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("por+eng")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The fixtures are rendered once and written where the plain reader can read them.
struct Fixtures {
    std::vector<ScreenTextFixture> all = TestSupport::screenTextFixtures();
    // The directory is deleted with this object, which as a static in fixtures() lives until the
    // program exits. Files written to a directory named in the environment are outside it and
    // stay.
    QTemporaryDir temp;
    QString dir;
    Fixtures()
    {
        dir = qEnvironmentVariable("LUMZO_OCR_FIXTURE_DIR");
        if (dir.isEmpty())
            dir = temp.path();
        QDir().mkpath(dir);
        for (const ScreenTextFixture& f : all) {
            // readWithPlainTool is given dir, name and .png put together in the same way, so a
            // change to this naming must be made in both places.
            f.image.save(dir + QLatin1Char('/') + f.name + QStringLiteral(".png"));
            QFile truth(dir + QLatin1Char('/') + f.name + QStringLiteral(".txt"));
            if (truth.open(QIODevice::WriteOnly))
                truth.write(f.truth.toUtf8() + '\n');
        }
    }
};

const Fixtures& fixtures()
{
    // Rendering waits for the first call, which comes from measure and not from the registration.
    // A run that filters these benchmarks out does not pay for it.
    static const Fixtures made;
    return made;
}

// One pass over every fixture: the character error rate per kind of text and in all, the accent
// errors and the time per image, as counters beside the benchmark's own timing.
template <typename Read> void measure(benchmark::State& state, Read read)
{
    // Fetched before the timed loop, so a first call that renders and saves the fixtures is not
    // counted in the reading time.
    const Fixtures& f = fixtures();
    std::map<QString, std::pair<int, int>> errors;
    int accents = 0;
    for (auto _ : state) {
        // Both totals start again in each iteration, so the counters describe one pass however
        // many are run.
        errors.clear();
        accents = 0;
        for (const ScreenTextFixture& fixture : f.all) {
            const QString text = read(fixture);
            const QString truth = TestSupport::normaliseText(fixture.truth);
            // A kind met for the first time starts at {0, 0}. The two names are references into
            // the map, so the sums below are stored there directly.
            auto& [err, len] = errors[fixture.kind];
            err += TestSupport::editDistance(TestSupport::normaliseText(text), truth);
            len += int(truth.size());
            // The accent count takes the texts as they were read, while the edit distance above
            // compares their normalised forms.
            accents += TestSupport::accentErrors(text, fixture.truth);
        }
    }
    int allErr = 0, allLen = 0;
    for (const auto& [kind, counts] : errors) {
        // The rate is errors per 100 characters of truth: 3 errors in 150 characters give 2. It
        // can pass 100 when a reading adds much text that is not there. The maximum with 1 avoids
        // a division by zero.
        state.counters["CER% " + kind.toStdString()] = 100.0 * counts.first / std::max(1, counts.second);
        allErr += counts.first;
        allLen += counts.second;
    }
    // The total weighs kinds by their length and is not the mean of their rates: 2 errors in 100
    // and 10 in 900 give 12 / 1000 = 1.2, where the mean would be about 1.56.
    state.counters["CER% all"] = 100.0 * allErr / std::max(1, allLen);
    state.counters["accent errors"] = accents;
    state.counters["images"] = double(f.all.size());
}

// Keeps the table below to one line per row. A row there sets a target line height or a fixed
// scale or leaves both at 0, but does not combine the two.
Platform::PreparationParams prep(double target, double fixed, int pad, bool invert, bool stretch)
{
    Platform::PreparationParams p;
    p.targetLineHeight = target;
    p.fixedScale = fixed;
    p.pad = pad;
    p.invertDarkBackground = invert;
    p.stretchContrast = stretch;
    return p;
}

// The preparation and page-segmentation choices on the rendered screen texts, with the plain
// command-line reader beside them, in one run:
//   LumzoBench --benchmark_filter=ScreenTextChoices
// LUMZO_OCR_FIXTURE_DIR=<dir> also keeps every fixture there as PNG with its truth.
void registerScreenTextChoices()
{
    // Static because the benchmarks registered below keep references to these rows and run long
    // after this function has returned.
    static const std::vector<Choice> choices = {
        {"grey only, psm 3", prep(0, 0, 0, false, false), 3},
        {"pad+invert, psm 3", prep(0, 0, 16, true, false), 3},
        {"pad+invert+stretch, psm 3", prep(0, 0, 16, true, true), 3},
        {"+ 2x, psm 3", prep(0, 2, 16, true, true), 3},
        {"+ 3x, psm 3", prep(0, 3, 16, true, true), 3},
        {"+ line 24 px, psm 3", prep(24, 0, 16, true, true), 3},
        {"+ line 32 px, psm 3", prep(32, 0, 16, true, true), 3},
        {"+ line 40 px, psm 3", prep(40, 0, 16, true, true), 3},
        {"standard, psm 4", Platform::ScreenTextPreparation::standard(), 4},
        {"standard, psm 6", Platform::ScreenTextPreparation::standard(), 6},
        {"standard, psm 11", Platform::ScreenTextPreparation::standard(), 11},
        {"standard, psm 3", Platform::ScreenTextPreparation::standard(), 3},
        {"standard, psm 3, por only", Platform::ScreenTextPreparation::standard(), 3, {QStringLiteral("pt-BR")}},
        {"standard, psm 3, eng+por",
         Platform::ScreenTextPreparation::standard(),
         3,
         {QStringLiteral("en-US"), QStringLiteral("pt-BR")}},
    };
    // The plain reader is registered just when it is installed, so without it the report lacks
    // that row and shows no error.
    if (!QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
        benchmark::RegisterBenchmark("ScreenTextChoices/plain tesseract -l por+eng",
                                     [](benchmark::State& state) {
                                         measure(state, [](const ScreenTextFixture& f) {
                                             return readWithPlainTool(fixtures().dir + QLatin1Char('/') + f.name +
                                                                      QStringLiteral(".png"));
                                         });
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    // The capture refers to the vector's element, not to the loop variable, so it stays valid
    // after the loop. One iteration is already a pass over all fixtures, and a first pass also
    // includes making the choice's engine.
    for (const Choice& c : choices)
        benchmark::RegisterBenchmark((std::string("ScreenTextChoices/") + c.name).c_str(),
                                     [&c](benchmark::State& state) {
                                         measure(state,
                                                 [&c](const ScreenTextFixture& f) { return readWith(c, f.image); });
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

// The comma expression runs the registration during static initialisation, before main, and the 0
// merely gives the constant a value.
const int registered = (registerScreenTextChoices(), 0);

} // namespace
