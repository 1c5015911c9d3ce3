#include "loader/EngineModule.h"
#include "loader/Engines.h"

#include "codes/CodeReader.h"
#include "image/ImageDecoder.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace QuilmoCore;

namespace {

// Whether this process maps the module file right now.
bool mapped(const char* module)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(module);
}

QImage textPicture()
{
    QImage image(480, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Lumzo 2024"));
    return image;
}

} // namespace

// The recogniser's module comes in with the first run, stays while a run is alive, and leaves the
// process when the engine is released idle.
TEST(EngineModules, RecogniserLoadsOnFirstUseAndLeavesWhenIdle)
{
    const auto engine = Platform::Engines::recognitionEngine();
    EXPECT_FALSE(mapped("lumzo-ocr.so"));

    OCROptions options;
    options.languages = {QStringLiteral("en-US")};
    auto run = engine->makeRun(options);
    EXPECT_TRUE(mapped("lumzo-ocr.so"));
    ASSERT_EQ(run->perform(textPicture()), std::nullopt);
    QString text;
    for (const auto& line : run->results())
        if (line.top)
            text += line.top->text;
    EXPECT_TRUE(text.contains(QStringLiteral("Lumzo"))) << text.toStdString();

    // A run under way keeps the code it runs mapped.
    engine->releaseIdle();
    EXPECT_TRUE(mapped("lumzo-ocr.so"));
    EXPECT_FALSE(run->results().empty());
    run.reset();
    EXPECT_FALSE(mapped("lumzo-ocr.so"));

    // And it comes back for the next reading.
    EXPECT_EQ(engine->makeRun(options)->perform(textPicture()), std::nullopt);
}

TEST(EngineModules, CodeDetectorLoadsOnFirstDetection)
{
    const auto detector = Platform::Engines::codeDetector();
    const auto image = Platform::ImageDecoder::decodeFile(QStringLiteral(LUMZO_TEST_DATA "/codes/qr-level-l.png"));
    ASSERT_TRUE(image);
    const CodeReadOutcome outcome = CodeReader::read(*image, *detector);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.codes.size(), 1);
    EXPECT_TRUE(mapped("lumzo-codes.so"));
}

TEST(EngineModules, AMissingModuleIsAReasonNotACrash)
{
    QString error;
    EXPECT_EQ(Platform::EngineModule::open(QStringLiteral("no-such-engine"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("lumzo-no-such-engine.so"))) << error.toStdString();
    // The modules the build made sit where the program looks for them.
    EXPECT_TRUE(QFile::exists(Platform::engineModulePath(QStringLiteral("ocr"))));
}
