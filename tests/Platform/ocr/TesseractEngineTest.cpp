#include "ocr/TesseractEngine.h"
#include "ocr/OCRLanguages.h"
#include "ocr/OCRLayout.h"
#include "ocr/TesseractLanguages.h"
#include "ocr/TextRecognizer.h"
#include "support/ScreenTextFixtures.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

using QuilmoCore::OCRError;
using QuilmoCore::OCROptions;
using QuilmoCore::OCROutcome;
using QuilmoCore::RecognizedBlock;
using QuilmoCore::TextRecognizer;

// One engine per test: the recogniser's process-wide word-list cache must outlive every engine.
std::shared_ptr<Platform::TesseractEngine> newEngine()
{
    return std::make_shared<Platform::TesseractEngine>();
}

OCROutcome read(const QImage& image, const std::shared_ptr<QuilmoCore::RecognitionEngine>& engine)
{
    TextRecognizer recognizer(engine);
    return recognizer.recognize(image, OCROptions::standard(recognizer.supportedLanguages()));
}

std::vector<RecognizedBlock> blocksOf(const OCROutcome& outcome)
{
    const auto* blocks = std::get_if<std::vector<RecognizedBlock>>(&outcome);
    EXPECT_TRUE(blocks) << "recognition failed: " << qPrintable(std::get<OCRError>(outcome).reason);
    return blocks ? *blocks : std::vector<RecognizedBlock>{};
}

TEST(TesseractLanguages, InstalledDataIsListedAsIdentifiersThatChooseUnderstands)
{
    const auto installed = Platform::TesseractLanguages::installed(Platform::TesseractConfig::defaultDataPath());
    ASSERT_TRUE(installed);
    EXPECT_TRUE(installed->contains(QStringLiteral("pt-BR")));
    EXPECT_TRUE(installed->contains(QStringLiteral("en-US")));
    EXPECT_FALSE(installed->contains(QStringLiteral("osd")));
    const QStringList chosen = QuilmoCore::OCRLanguages::choose(*installed);
    EXPECT_EQ(chosen, (QStringList{"pt-BR", "en-US"}));
    EXPECT_EQ(Platform::TesseractLanguages::languageArgument(chosen), QStringLiteral("por+eng"));
    EXPECT_EQ(Platform::TesseractLanguages::languageArgument({"xx-YY", "en-US", "en-US"}), QStringLiteral("eng"));
    EXPECT_EQ(newEngine()->supportedLanguages(), installed);

    EXPECT_FALSE(Platform::TesseractLanguages::installed(QStringLiteral("/nonexistent/tessdata")));
}

TEST(TesseractEngine, MissingDataFailsWithAReasonAndListsNoLanguages)
{
    Platform::TesseractConfig config;
    config.dataPath = QStringLiteral("/nonexistent/tessdata");
    auto engine = std::make_shared<Platform::TesseractEngine>(config);
    TextRecognizer recognizer(engine);
    EXPECT_TRUE(recognizer.supportedLanguages().isEmpty());
    QImage page(200, 50, QImage::Format_RGB32);
    page.fill(Qt::white);
    const OCROutcome outcome = recognizer.recognize(page, OCROptions::standard(recognizer.supportedLanguages()));
    ASSERT_TRUE(std::holds_alternative<OCRError>(outcome));
    EXPECT_FALSE(std::get<OCRError>(outcome).isCancelled());
    EXPECT_FALSE(std::get<OCRError>(outcome).reason.isEmpty());
}

TEST(TesseractEngine, BlankAndTransparentImagesHaveNoText)
{
    QImage white(300, 80, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage clear(300, 80, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QImage black(300, 80, QImage::Format_RGB32);
    black.fill(QColor(0x1e, 0x1e, 0x1e));
    const auto engine = newEngine();
    for (const QImage& image : {white, clear, black})
        EXPECT_TRUE(QuilmoCore::OCRLayout::text(blocksOf(read(image, engine))).trimmed().isEmpty());
}

// Thresholds are the measured error rates of the standard preparation with some headroom; the
// plain reader's rates on the same images are in the report beside these tests.
TEST(TesseractEngine, ReadsRenderedScreenTextOfEveryKind)
{
    // Measured: 0.3, 0.0, 2.7 (every "…" comes back as "..."), 1.5, 0.0 and 0.0 %.
    const std::map<QString, double> maxErrorRate = {
        {"paragraph-pt", 0.008}, {"paragraph-en", 0.005}, {"ui-labels", 0.035},
        {"code", 0.028},         {"links", 0.008},        {"table", 0.008},
    };
    std::map<QString, std::pair<int, int>> errors;
    int allErrors = 0, allChars = 0, accentErrors = 0;
    const auto engine = newEngine();
    for (const TestSupport::ScreenTextFixture& f : TestSupport::screenTextFixtures()) {
        const QString text = QuilmoCore::OCRLayout::text(blocksOf(read(f.image, engine)));
        const QString truth = TestSupport::normaliseText(f.truth);
        const int e = TestSupport::editDistance(TestSupport::normaliseText(text), truth);
        errors[f.kind].first += e;
        errors[f.kind].second += int(truth.size());
        allErrors += e;
        allChars += int(truth.size());
        accentErrors += TestSupport::accentErrors(text, f.truth);
    }
    // Measured: 3 of the accented letters, a capital À read as A twice and Ê as E once (the
    // plain reader loses 7).
    EXPECT_LE(accentErrors, 3);
    for (const auto& [kind, e] : errors) {
        const double rate = double(e.first) / e.second;
        EXPECT_LE(rate, maxErrorRate.at(kind)) << qPrintable(kind);
    }
    // Measured 0.67 %; the plain reader makes 2.98 % on the same images.
    EXPECT_LT(double(allErrors) / allChars, 0.012);
}

// Boxes come back through upscaling, padding and inversion onto the capture, in normalised
// bottom-left space: compare them with the ink's own bounds.
TEST(TesseractEngine, BoxesMapBackOntoTheCapture)
{
    const auto engine = newEngine();
    for (const bool dark : {false, true}) {
        QImage image(420, 160, QImage::Format_RGB32);
        const QColor background = dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white);
        image.fill(background);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(dark ? QColor(0xd4, 0xd4, 0xd4) : QColor(0x1d, 0x1d, 0x1f));
        painter.drawText(QPointF(40, 40), QStringLiteral("Primeira linha HIJKLMN"));
        painter.drawText(QPointF(200, 120), QStringLiteral("Segunda linha HIJKLMN"));
        painter.end();

        // The ink's bounds of each line, in image pixels (top-left origin).
        auto inkBounds = [&](int top, int bottom) {
            QRect r;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) != background)
                        r |= QRect(x, y, 1, 1);
            return r;
        };
        const QRect ink[] = {inkBounds(0, 80), inkBounds(80, 160)};

        const std::vector<RecognizedBlock> blocks = blocksOf(read(image, engine));
        ASSERT_EQ(blocks.size(), 2u) << "dark " << dark;
        for (int i = 0; i < 2; ++i) {
            const auto& box = blocks[size_t(i)].box;
            const double w = image.width(), h = image.height();
            EXPECT_NEAR(box.minX() * w, ink[i].left(), 2.5) << i;
            EXPECT_NEAR(box.maxX() * w, ink[i].left() + ink[i].width(), 2.5) << i;
            // y up: the top of the ink is the box's maxY.
            EXPECT_NEAR((1 - box.maxY()) * h, ink[i].top(), 2.5) << i;
            EXPECT_NEAR((1 - box.minY()) * h, ink[i].top() + ink[i].height(), 2.5) << i;
            EXPECT_GT(blocks[size_t(i)].confidence, 0.5f);
            EXPECT_LE(blocks[size_t(i)].confidence, 1.0f);
        }
        EXPECT_EQ(QuilmoCore::OCRLayout::text(blocks), QStringLiteral("Primeira linha HIJKLMN\nSegunda linha HIJKLMN"));
    }
}

// Half a screen of paragraphs: long enough that half of its run is spent reading words.
// The recogniser reads an underscore between two words as a space; a link's underline, which
// runs under the words too, must not become underscores.
TEST(TesseractEngine, UnderscoresAreKeptAndUnderlinesAreNotUnderscores)
{
    QImage image(460, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0x1d, 0x1d, 0x1f));
    painter.drawText(QPointF(12, 30), QStringLiteral("config_file = parse_args(argv)"));
    font.setUnderline(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1a, 0x0d, 0xab));
    painter.drawText(QPointF(12, 68), QStringLiteral("Clique aqui para abrir o documento"));
    painter.end();
    EXPECT_EQ(QuilmoCore::OCRLayout::text(blocksOf(read(image, newEngine()))),
              QStringLiteral("config_file = parse_args(argv)\nClique aqui para abrir o documento"));
}

QImage screenfulOfText()
{
    QImage image(1920, 540, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QStringList lines = TestSupport::linesOf(QStringLiteral("paragraph-pt"));
    for (int row = 0; row < 27; ++row)
        painter.drawText(QPointF(10, 18 + row * 19.5), (lines[row % lines.size()] + QLatin1Char(' ')).repeated(3));
    return image;
}

// A cancel from another thread ends the engine's run early, and what it had read is not used.
TEST(TesseractEngine, ACancelFromAnotherThreadEndsTheRunEarly)
{
    const QImage image = screenfulOfText();
    const auto engine = newEngine();
    // The first reading loads the engine; the second, timed one is what the cancelled run repeats.
    EXPECT_GT(blocksOf(read(image, engine)).size(), 20u);
    QElapsedTimer clock;
    clock.start();
    const std::vector<RecognizedBlock> full = blocksOf(read(image, engine));
    const qint64 fullRun = clock.elapsed();
    EXPECT_GT(full.size(), 20u);

    auto recognizer = std::make_shared<TextRecognizer>(engine);
    clock.restart();
    auto future = QtConcurrent::run([recognizer, image] {
        return recognizer->recognize(image, OCROptions::standard(recognizer->supportedLanguages()));
    });
    // A third of the way in, the engine is reading words, where it looks at the cancel.
    std::this_thread::sleep_for(std::chrono::milliseconds(fullRun / 3));
    recognizer->cancel();
    const qint64 cancelledAt = clock.elapsed();
    const OCROutcome outcome = future.result();
    const qint64 endedAt = clock.elapsed();
    EXPECT_EQ(outcome, OCROutcome(OCRError::cancelled()));
    // Half a full run at most: on a busy machine the bands finish their current line first.
    EXPECT_LT(endedAt - cancelledAt, fullRun / 2)
        << "a full run takes " << fullRun << " ms; the cancelled one went on " << endedAt - cancelledAt << " ms";

    // The engine is fine for the next reading.
    QImage small(300, 60, QImage::Format_RGB32);
    small.fill(Qt::white);
    QPainter painter(&small);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QPointF(10, 35), QStringLiteral("Depois do cancelamento"));
    painter.end();
    EXPECT_EQ(QuilmoCore::OCRLayout::text(blocksOf(read(small, engine))), QStringLiteral("Depois do cancelamento"));
}

} // namespace
