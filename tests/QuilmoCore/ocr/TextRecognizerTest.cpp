/*
 * Checks the recognizer against a fake engine that gives prepared answers and records the images,
 * options and cancels it receives. An image is flattened over white, handed to the engine, and the
 * answer becomes either blocks or an error. Cancelling is permanent for a recognizer and takes
 * precedence over whatever the engine returns. The last test compares the pixels that reach the
 * engine from the editor and from the screen.
 */
#include "ocr/TextRecognizer.h"
#include "document/Document.h"
#include "render/Renderer.h"
#include "support/FakeRecognitionEngine.h"

#include <QColorSpace>

#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>
#include <thread>

namespace {

using QuilmoCore::OCRError;
using QuilmoCore::OCROptions;
using QuilmoCore::OCROutcome;
using QuilmoCore::RecognizedBlock;
using QuilmoCore::TextRecognizer;
using TestSupport::FakeRecognitionEngine;

// The content does not matter, since the fake's answers are set by each test; the image only has
// to be valid.
QImage page()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

const OCROptions kOptions{{QStringLiteral("pt-BR")}, false};

TEST(TextRecognizer, CancelledBeforehandNeverTouchesTheEngine)
{
    // The engine is shared with the recognizer so that the test can still read its counters
    // afterwards.
    auto engine = std::make_shared<FakeRecognitionEngine>();
    TextRecognizer recognizer(engine);
    recognizer.cancel();
    EXPECT_EQ(recognizer.recognize(page(), kOptions), OCROutcome(OCRError::cancelled()));
    // Asked twice because a cancel is not used up by the first call it stops.
    EXPECT_EQ(recognizer.recognize(page(), kOptions), OCROutcome(OCRError::cancelled()));
    EXPECT_EQ(engine->performs(), 0);
    EXPECT_TRUE(engine->optionsSeen().empty());
}

TEST(TextRecognizer, CancelIsFinalAfterARecognition)
{
    auto engine = std::make_shared<FakeRecognitionEngine>();
    engine->fallback = FakeRecognitionEngine::text(QStringLiteral("olá"));
    TextRecognizer recognizer(engine);
    EXPECT_TRUE(std::holds_alternative<std::vector<RecognizedBlock>>(recognizer.recognize(page(), kOptions)));
    recognizer.cancel();
    EXPECT_EQ(recognizer.recognize(page(), kOptions), OCROutcome(OCRError::cancelled()));
    // The one run dates from before the cancel; the second call never reached the engine.
    EXPECT_EQ(engine->performs(), 1);
}

TEST(TextRecognizer, KeepsTheEngineOrderAndSkipsObservationsWithoutCandidates)
{
    auto engine = std::make_shared<FakeRecognitionEngine>();
    const QuilmoCore::Rect top(0.1, 0.8, 0.5, 0.1), bottom(0.1, 0.1, 0.5, 0.1);
    FakeRecognitionEngine::Answer answer;
    // The lower line comes first on purpose: the recognizer must not sort. It also keeps blank
    // text and outer spaces, which the layout step deals with later. Only the observation with no
    // candidate is left out.
    answer.results = {FakeRecognitionEngine::line(QStringLiteral("  "), bottom, 0.2f),
                      QuilmoCore::EngineObservation{std::nullopt, top},
                      FakeRecognitionEngine::line(QStringLiteral(" Ação "), top, 0.75f)};
    engine->queue(answer);
    TextRecognizer recognizer(engine);
    const OCROutcome outcome = recognizer.recognize(page(), kOptions);
    const std::vector<RecognizedBlock> expected = {{QStringLiteral("  "), bottom, 0.2f},
                                                   {QStringLiteral(" Ação "), top, 0.75f}};
    EXPECT_EQ(outcome, OCROutcome(expected));
    ASSERT_EQ(engine->optionsSeen().size(), 1u);
    EXPECT_EQ(engine->optionsSeen()[0], kOptions);
}

TEST(TextRecognizer, EngineErrorsBecomeFailuresUnlessCancelled)
{
    auto engine = std::make_shared<FakeRecognitionEngine>();
    // The engine's own error text becomes the reason of the failure, unchanged.
    engine->fallback.error = QStringLiteral("no data");
    TextRecognizer recognizer(engine);
    EXPECT_EQ(recognizer.recognize(page(), kOptions), OCROutcome(OCRError::failed(QStringLiteral("no data"))));
}

TEST(TextRecognizer, ANullImageFailsWithoutTheEngine)
{
    auto engine = std::make_shared<FakeRecognitionEngine>();
    TextRecognizer recognizer(engine);
    EXPECT_EQ(recognizer.recognize(QImage(), kOptions),
              OCROutcome(OCRError::failed(QStringLiteral("imagem inválida"))));
    // The null image is turned away before the engine is asked.
    EXPECT_EQ(engine->performs(), 0);
}

// A cancel from another thread ends the engine early, and whatever it answers after that
// (success or error) is dropped.
TEST(TextRecognizer, CancelFromAnotherThreadDropsWhatTheEngineAnswers)
{
    for (const bool engineFails : {false, true}) {
        auto engine = std::make_shared<FakeRecognitionEngine>();
        engine->fallback = FakeRecognitionEngine::text(QStringLiteral("tarde demais"));
        // Holds the engine inside the recognition, so that the cancel arrives while it is running.
        engine->fallback.blocks = true;
        if (engineFails)
            engine->fallback.error = QStringLiteral("interrupted");
        // Shared with the worker's lambda, so the recognizer lives as long as either thread uses
        // it.
        auto recognizer = std::make_shared<TextRecognizer>(engine);
        auto future = QtConcurrent::run([recognizer] { return recognizer->recognize(page(), kOptions); });
        // Without this wait the cancel could come before the engine had started, and the test
        // would only repeat the case of cancelling beforehand.
        while (engine->blockedNow() == 0)
            std::this_thread::yield();
        recognizer->cancel();
        // result() waits for the worker to finish, so the cancel count below is read after the
        // recognition has ended.
        EXPECT_EQ(future.result(), OCROutcome(OCRError::cancelled()));
        EXPECT_EQ(engine->cancels(), 1);
    }
}

TEST(TextRecognizer, TransparentPartsBecomeWhite)
{
    QImage clear(8, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixelColor(1, 1, QColor(0, 0, 0, 255));
    // Half-transparent black over white: 255 × (1 − 128 / 255) = 127. The check below allows 2
    // either way for rounding.
    clear.setPixelColor(2, 1, QColor(0, 0, 0, 128));
    const auto flat = TextRecognizer::overWhite(clear);
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->hasAlphaChannel());
    EXPECT_EQ(flat->size(), clear.size());
    EXPECT_EQ(flat->pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(flat->pixelColor(1, 1), QColor(Qt::black));
    EXPECT_NEAR(flat->pixelColor(2, 1).red(), 127, 2);
    EXPECT_FALSE(TextRecognizer::overWhite(QImage()));

    // The engine is given the flattened image.
    auto engine = std::make_shared<FakeRecognitionEngine>();
    TextRecognizer recognizer(engine);
    recognizer.recognize(clear, kOptions);
    ASSERT_EQ(engine->imagesSeen().size(), 1u);
    // This pixel was fully transparent in the source, so white here shows that the flattening took
    // place before the engine was called.
    EXPECT_EQ(engine->imagesSeen()[0].pixelColor(5, 3), QColor(Qt::white));
}

TEST(TextRecognizer, AnEngineThatCannotListLanguagesGivesNone)
{
    auto engine = std::make_shared<FakeRecognitionEngine>();
    // No value means the engine could not say. It becomes an empty list, from which the standard
    // options choose no language.
    engine->languages = std::nullopt;
    const TextRecognizer recognizer(engine);
    EXPECT_TRUE(recognizer.supportedLanguages().isEmpty());
    EXPECT_TRUE(OCROptions::standard(recognizer.supportedLanguages()).languages.isEmpty());
}

} // namespace

// "Extrair texto" in the editor and a screen area read the same pixels: the editor flattens
// its document (sRGB, premultiplied alpha), the screen hands its capture as grabbed (a
// high-density scale, or the display's own colour space). The engine must see one image.
TEST(TextRecognizer, TheEditorsCopyAndTheScreenCaptureReachTheEngineAsTheSamePixels)
{
    QImage capture(40, 20, QImage::Format_RGB32);
    // Red depends only on x and green only on y, so no two pixels are alike and a shift or rescale
    // would show. The values stay within a byte: red reaches 39 × 6 = 234, green 19 × 12 = 228,
    // and blue falls no lower than 83.
    for (int y = 0; y < capture.height(); ++y)
        for (int x = 0; x < capture.width(); ++x)
            capture.setPixel(x, y, qRgb(x * 6, y * 12, 200 - x * 3));
    struct Case {
        const char* what;
        double scale;
        QColorSpace space;
    } cases[] = {
        {"plain", 1, QColorSpace()},
        {"high density", 2, QColorSpace()},
        {"tagged sRGB", 1, QColorSpace(QColorSpace::SRgb)},
        {"wide gamut", 2, QColorSpace(QColorSpace::DisplayP3)},
    };
    for (const Case& c : cases) {
        QImage screen = capture;
        // Changes how large the image is drawn, not its pixels: at scale 2 it still holds 40 × 20
        // of them.
        screen.setDevicePixelRatio(c.scale);
        // A default QColorSpace is invalid, so the first two cases stay untagged. Setting a space
        // only labels the image; the pixel values are not converted.
        if (c.space.isValid())
            screen.setColorSpace(c.space);
        const auto editor = QuilmoCore::Renderer::renderForReading(QuilmoCore::Document(screen));
        ASSERT_TRUE(editor) << c.what;
        auto engine = std::make_shared<FakeRecognitionEngine>();
        // Both recognizers share one engine, so the order of these calls decides which recorded
        // image is which.
        TextRecognizer(engine).recognize(screen, kOptions);
        TextRecognizer(engine).recognize(*editor, kOptions);
        const std::vector<QImage> seen = engine->imagesSeen();
        ASSERT_EQ(seen.size(), 2u) << c.what;
        const QImage& fromScreen = seen[0];
        const QImage& fromEditor = seen[1];
        EXPECT_EQ(fromScreen.size(), capture.size()) << c.what;
        // Both are brought to one format because QImage equality also looks at the format, and
        // only the pixels matter here.
        EXPECT_EQ(fromScreen.convertToFormat(QImage::Format_RGB32), fromEditor.convertToFormat(QImage::Format_RGB32))
            << c.what;
    }
}
