// Character error rate per category of hard screen text, for the tuned and the held-out
// fixtures separately, beside the plain command-line reader on the same pixels. A report, not
// a check: run it with
//   PlatformTests --gtest_also_run_disabled_tests --gtest_filter='ReadingAccuracy.*'
// LUMZO_OCR_FIXTURE_DIR=<dir> keeps the fixtures as PNG; LUMZO_OCR_VERBOSE=1 prints misreadings;
// LUMZO_OCR_CATEGORY=<category> measures one category; LUMZO_OCR_SET=tuned|later|held-out one set;
// LUMZO_OCR_ONLY_OURS=1 skips the plain reader; the settings tried instead of the standard ones are in
// support/EngineChoices.h.

#include "ocr/OCRLayout.h"
#include "ocr/TesseractEngine.h"
#include "ocr/TextRecognizer.h"
#include "support/EngineChoices.h"
#include "support/ReadingFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using TestSupport::FixtureSet;
using TestSupport::ReadingFixture;

QString readWithLumzo(const QImage& image)
{
    // Built on the first call and shared by all later ones, so the configuration from the
    // environment is read once per process.
    static const auto engine = std::make_shared<Platform::TesseractEngine>(TestSupport::configFromEnvironment());
    QuilmoCore::TextRecognizer recognizer(engine);
    const auto options =
        TestSupport::optionsFromEnvironment(QuilmoCore::OCROptions::standard(recognizer.supportedLanguages()));
    const auto outcome = recognizer.recognize(image, options);
    const auto* blocks = std::get_if<std::vector<QuilmoCore::RecognizedBlock>>(&outcome);
    // A failed recognition counts as empty text, so the whole truth becomes errors: 40 characters
    // expected give an edit distance of 40.
    return blocks ? QuilmoCore::OCRLayout::text(*blocks) : QString();
}

QString readWithPlainTool(const QString& pngPath)
{
    QProcess p;
    // The arguments go as a list without a shell, so a path with spaces needs no quoting. The lone
    // "-" sends the text to standard output.
    p.start(QStringLiteral("tesseract"),
            {pngPath, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("por+eng")});
    // Waits at most 60 seconds. The result is not checked: whatever output has arrived by then is
    // scored, even if it is empty.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sums for one category. Rates are taken from the totals, so long texts weigh more: 2 errors in 10
// characters and none in 90 give 2 %, not the 10 % an average of the two rates would.
struct Tally {
    int errors = 0;
    int length = 0;
    int cells = 0;
    int cellsFound = 0;
    int invented = 0; // characters read on pictures with no text
};

// Names are padded to eight characters to line up the table; a comparison with user input has to
// trim them first.
QString setName(FixtureSet set)
{
    switch (set) {
    case FixtureSet::tuned:
        return QStringLiteral("tuned   ");
    case FixtureSet::tunedLater:
        return QStringLiteral("later   ");
    case FixtureSet::heldOut:
        break;
    }
    return QStringLiteral("held-out");
}

// Scores one reader on one set and prints one table row. The reader comes in as a function, so
// both are measured by the same steps.
void report(const char* reader, FixtureSet set, const std::function<QString(const ReadingFixture&)>& read)
{
    std::map<QString, Tally> tallies;
    QElapsedTimer timer;
    timer.start();
    const std::vector<ReadingFixture> fixtures = TestSupport::readingFixtures(set);
    const QString only = qEnvironmentVariable("LUMZO_OCR_CATEGORY");
    for (const ReadingFixture& f : fixtures) {
        if (!only.isEmpty() && f.category != only)
            continue;
        const QString text = TestSupport::normaliseText(read(f));
        const QString truth = TestSupport::normaliseText(f.truth);
        Tally& t = tallies[f.category];
        const int e = TestSupport::editDistance(text, truth);
        // Without a truth there is no length to divide by, so anything read is counted as invented
        // characters instead.
        if (truth.isEmpty()) {
            t.invented += int(text.size());
        } else {
            t.errors += e;
            t.length += int(truth.size());
        }
        for (const QStringList& row : f.cells) {
            t.cells += int(row.size());
            // Each cell is looked up alone, as a table of one row and one cell, so a row of three
            // with one misread still scores 2. This measures presence, not position in the row.
            for (const QString& cell : row)
                t.cellsFound += TestSupport::everyCellOnItsRow(text, {{cell}}, nullptr) ? 1 : 0;
        }
        if (qEnvironmentVariableIsSet("LUMZO_OCR_VERBOSE") && e > 0)
            std::printf("  %s [%d]: %s\n", qPrintable(f.name), e,
                        qPrintable(QString(text).replace(QLatin1Char('\n'), QStringLiteral(" / "))));
    }
    QString row = QStringLiteral("| %1 | %2 |").arg(QLatin1String(reader), -24).arg(setName(set));
    int allErrors = 0, allLength = 0;
    // The columns follow the order of readingCategories, while the header in the test below is
    // fixed text: a change to one needs the other.
    for (const QString& category : TestSupport::readingCategories()) {
        // A category with no fixtures measured gets a zero tally here, so the row keeps all its
        // columns; the max below then turns 0 / 0 into 0.0.
        const Tally& t = tallies[category];
        if (category == QLatin1String("no-text")) {
            row += QStringLiteral(" %1 chars |").arg(t.invented, 4);
            continue;
        }
        allErrors += t.errors;
        allLength += t.length;
        // For example, 3 errors in 150 characters print as 2.0. Extra characters count as errors
        // too, so the rate can pass 100.
        row += QStringLiteral(" %1 |").arg(100.0 * t.errors / std::max(1, t.length), 5, 'f', 1);
        if (category == QLatin1String("columns"))
            row += QStringLiteral(" %1/%2 |").arg(t.cellsFound).arg(t.cells);
    }
    row += QStringLiteral(" %1 | %2 |")
               .arg(100.0 * allErrors / std::max(1, allLength), 5, 'f', 2)
               .arg(double(timer.elapsed()) / double(fixtures.size()), 5, 'f', 0);
    std::printf("%s\n", qPrintable(row));
    // Shows each row as soon as it is done, even when the output goes to a file or pipe.
    std::fflush(stdout);
}

} // namespace

// Nothing here asserts on the figures, so a poor rate does not fail the run.
TEST(ReadingAccuracy, DISABLED_Report)
{
    QTemporaryDir temp;
    QString dir = qEnvironmentVariable("LUMZO_OCR_FIXTURE_DIR");
    // The temporary folder and its pictures go when the test ends; a folder named in the
    // environment stays.
    if (dir.isEmpty())
        dir = temp.path();
    QDir().mkpath(dir);
    auto pathOf = [&](const ReadingFixture& f) { return dir + QLatin1Char('/') + f.name + QStringLiteral(".png"); };
    // The pictures must be on disk before measuring, because the plain reader opens them by path.
    // The path is built from the fixture's name alone, so names have to differ across all sets.
    for (const FixtureSet set : {FixtureSet::tuned, FixtureSet::tunedLater, FixtureSet::heldOut})
        for (const ReadingFixture& f : TestSupport::readingFixtures(set))
            f.image.save(pathOf(f));

    std::printf("| reader | set | CER %% low-contrast | columns | cells | addresses | terminal-bitmap | no-text "
                "(invented) | clean | all | ms/image |\n");
    const QString onlySet = qEnvironmentVariable("LUMZO_OCR_SET"); // "tuned", "later" or "held-out"
    for (const FixtureSet set : {FixtureSet::tuned, FixtureSet::tunedLater, FixtureSet::heldOut}) {
        // A value matching none of the three names skips every set and leaves only the header.
        if (!onlySet.isEmpty() && onlySet != setName(set).trimmed())
            continue;
        if (!QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty() &&
            !qEnvironmentVariableIsSet("LUMZO_OCR_ONLY_OURS"))
            report("tesseract -l por+eng", set, [&](const ReadingFixture& f) { return readWithPlainTool(pathOf(f)); });
        report("lumzo", set, [](const ReadingFixture& f) { return readWithLumzo(f.image); });
    }
}
