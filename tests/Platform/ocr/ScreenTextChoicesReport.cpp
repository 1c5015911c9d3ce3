// Measures the preparation and page-segmentation choices on the rendered screen texts and
// prints the character error rate per kind of text, with the plain command-line reader's
// figures beside them. A report, not a check: run it with
//   PlatformTests --gtest_also_run_disabled_tests --gtest_filter='*ScreenTextChoices*'
// LUMZO_OCR_FIXTURE_DIR=<dir> also writes every fixture there as PNG with its truth.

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
#include <gtest/gtest.h>
#include <map>

namespace {

using TestSupport::ScreenTextFixture;

// One row of the report. DISABLED_Report hands each row to readWith for every fixture, and measure
// scores the text that comes back. The name does more than label the row: readWith keeps one
// engine per name and LUMZO_OCR_CHOICE is matched against it, so two rows with the same name would
// share the settings of whichever ran first.
struct Choice {
    const char* name;
    Platform::PreparationParams prep;
    int psm;
    QStringList languages = {}; // empty: the standard choice
};

// A failed recognition gives an empty string, which is scored against the truth like any other
// reading, so failures raise the row's error rate instead of dropping out of it.
QString readWith(const Choice& choice, const QImage& image)
{
    Platform::TesseractConfig config;
    config.preparation = choice.prep;
    config.pageSegMode = choice.psm;
    // Kept across calls so that a row's engine is built once, on its first fixture; that row's
    // ms/image includes the building. The config is used only then.
    static std::map<std::string, std::shared_ptr<Platform::TesseractEngine>> engines;
    auto& engine = engines[choice.name];
    if (!engine)
        engine = std::make_shared<Platform::TesseractEngine>(config);
    QuilmoCore::TextRecognizer recognizer(engine);
    QuilmoCore::OCROptions options = QuilmoCore::OCROptions::standard(recognizer.supportedLanguages());
    // The order of the languages matters too: the last row differs from the standard pair only by
    // putting English first.
    if (!choice.languages.isEmpty())
        options.languages = choice.languages;
    const auto outcome = recognizer.recognize(image, options);
    const auto* blocks = std::get_if<std::vector<QuilmoCore::RecognizedBlock>>(&outcome);
    return blocks ? QuilmoCore::OCRLayout::text(*blocks) : QString();
}

QString readWithPlainTool(const QString& pngPath)
{
    QProcess p;
    // The "-" makes the tool write its text to standard output, which is read below.
    p.start(QStringLiteral("tesseract"),
            {pngPath, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("por+eng")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// No row sets both target and fixed: each leaves at least one of them at 0.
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

} // namespace

// Holds no expectations, so high error rates never make it fail.
TEST(ScreenTextChoices, DISABLED_Report)
{
    const std::vector<ScreenTextFixture> fixtures = TestSupport::screenTextFixtures();
    QTemporaryDir temp;
    // Without the variable the fixtures go to temp, which is deleted with its contents when the
    // test ends.
    QString dir = qEnvironmentVariable("LUMZO_OCR_FIXTURE_DIR");
    if (dir.isEmpty())
        dir = temp.path();
    QDir().mkpath(dir);
    for (const ScreenTextFixture& f : fixtures) {
        // Saved on every run, because the plain tool reads the PNG while readWith takes the image
        // from memory.
        f.image.save(dir + QLatin1Char('/') + f.name + QStringLiteral(".png"));
        QFile truth(dir + QLatin1Char('/') + f.name + QStringLiteral(".txt"));
        if (truth.open(QIODevice::WriteOnly))
            truth.write(f.truth.toUtf8() + '\n');
    }

    const Platform::PreparationParams standard = Platform::ScreenTextPreparation::standard();
    const std::vector<Choice> choices = {
        {"grey only, psm 3", prep(0, 0, 0, false, false), 3},
        {"pad+invert, psm 3", prep(0, 0, 16, true, false), 3},
        {"pad+invert+stretch, psm 3", prep(0, 0, 16, true, true), 3},
        {"+ 2x, psm 3", prep(0, 2, 16, true, true), 3},
        {"+ 3x, psm 3", prep(0, 3, 16, true, true), 3},
        {"+ line 24 px, psm 3", prep(24, 0, 16, true, true), 3},
        {"+ line 32 px, psm 3", prep(32, 0, 16, true, true), 3},
        {"+ line 40 px, psm 3", prep(40, 0, 16, true, true), 3},
        {"standard, psm 4", standard, 4},
        {"standard, psm 6", standard, 6},
        {"standard, psm 11", standard, 11},
        {"standard, psm 3", standard, 3},
        {"standard, psm 3, por only", standard, 3, {QStringLiteral("pt-BR")}},
        {"standard, psm 3, eng+por", standard, 3, {QStringLiteral("en-US"), QStringLiteral("pt-BR")}},
    };

    const QStringList kinds = TestSupport::screenTextKinds();
    // The "all" column divides summed errors by summed lengths, so kinds with more text weigh
    // more: 1 error in 100 characters and 9 in 300 give 10 / 400 = 2.50, not the mean of 1.0 and
    // 3.0.
    auto printRow = [&](const QString& name, const std::map<QString, std::pair<int, int>>& errors, int accents,
                        double ms) {
        QString row = QStringLiteral("| %1 |").arg(name, -28);
        int allErr = 0, allLen = 0;
        for (const QString& kind : kinds) {
            // at() throws for a kind without fixtures, so every listed kind needs one. A fixture
            // of an unlisted kind would be left out of the "all" column as well.
            const auto [err, len] = errors.at(kind);
            allErr += err;
            allLen += len;
            row += QStringLiteral(" %1 |").arg(100.0 * err / len, 5, 'f', 1);
        }
        row +=
            QStringLiteral(" %1 | %2 | %3 |").arg(100.0 * allErr / allLen, 5, 'f', 2).arg(accents).arg(ms, 6, 'f', 0);
        std::printf("%s\n", qPrintable(row));
    };
    std::printf("| choice (CER %%) | %s | all | accent errors | ms/image |\n",
                qPrintable(kinds.join(QStringLiteral(" | "))));

    auto measure = [&](const QString& name, auto read) {
        std::map<QString, std::pair<int, int>> errors;
        int accents = 0;
        QElapsedTimer timer;
        // The time covers scoring and verbose printing as well as reading.
        timer.start();
        for (const ScreenTextFixture& f : fixtures) {
            const QString text = read(f);
            const QString truth = TestSupport::normaliseText(f.truth);
            auto& [err, len] = errors[f.kind];
            const int e = TestSupport::editDistance(TestSupport::normaliseText(text), truth);
            err += e;
            len += int(truth.size());
            // Takes both texts as they are, not normalised as for the edit distance.
            accents += TestSupport::accentErrors(text, f.truth);
            if (qEnvironmentVariableIsSet("LUMZO_OCR_VERBOSE") && e > 0)
                std::printf(
                    "  %s [%d]: %s\n", qPrintable(f.name), e,
                    qPrintable(TestSupport::normaliseText(text).replace(QLatin1Char('\n'), QStringLiteral(" / "))));
        }
        printRow(name, errors, accents, double(timer.elapsed()) / double(fixtures.size()));
    };

    // Setting LUMZO_OCR_CHOICE, even to an empty value, skips the plain tool; an empty value still
    // runs every choice below.
    if (!QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty() &&
        !qEnvironmentVariableIsSet("LUMZO_OCR_CHOICE"))
        measure(QStringLiteral("plain tesseract -l por+eng"), [&](const ScreenTextFixture& f) {
            return readWithPlainTool(dir + QLatin1Char('/') + f.name + QStringLiteral(".png"));
        });
    const QString only = qEnvironmentVariable("LUMZO_OCR_CHOICE");
    for (const Choice& c : choices)
        if (only.isEmpty() || QString::fromLatin1(c.name).contains(only))
            measure(QString::fromLatin1(c.name), [&](const ScreenTextFixture& f) { return readWith(c, f.image); });
}
