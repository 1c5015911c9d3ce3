#include "codes/ZXingCodeDetector.h"
#include "codes/CodeReader.h"
#include "image/ImageDecoder.h"

#include "support/QtPrinters.h"
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QuilmoCore;

namespace {
const QString kUrl = QStringLiteral("https://example.com/lumzo?q=1");

QImage fixture(const char* name)
{
    const auto image =
        Platform::ImageDecoder::decodeFile(QStringLiteral(LUMZO_TEST_DATA "/codes/") + QLatin1String(name));
    EXPECT_TRUE(image.has_value()) << name;
    return image.value_or(QImage());
}

QStringList readCodes(const QImage& image)
{
    const CodeReadOutcome outcome = CodeReader::read(image, Platform::ZXingCodeDetector());
    EXPECT_FALSE(outcome.failed);
    return outcome.codes;
}
} // namespace

TEST(ZXingCodeDetector, ReadsTheFixtureSet)
{
    struct Case {
        const char* file;
        QStringList codes;
    } cases[] = {
        {"qr-url.png", {kUrl}},
        {"qr-small.png", {kUrl}},
        {"qr-huge-modules.png", {kUrl}},
        {"qr-level-l.png", {"texto simples"}},
        {"qr-level-h.png", {QString::fromUtf8("Ação rápida: olá, mundo! 1234567890 ÀÉÎÕÜ — teste")}},
        {"qr-rotated.png", {kUrl}},
        {"qr-rotated-90.png", {kUrl}},
        {"qr-inverted.png", {kUrl}},
        {"qr-on-busy.png", {kUrl}},
        {"qr-two.png", {kUrl, QString::fromUtf8("segundo código")}},
        {"qr-micro.png", {"MICRO42"}},
        {"code128.png", {"LUMZO-128-abc"}},
        {"ean13.png", {"5901234123457"}},
        {"datamatrix.png", {"datamatrix conteudo"}},
        {"pdf417.png", {"pdf417 texto de teste"}},
        {"aztec.png", {"aztec 123"}},
        {"empty-white.png", {}},
        {"empty-noise.png", {}},
        {"busy-no-code.png", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readCodes(fixture(c.file)), c.codes) << c.file;
}

TEST(ZXingCodeDetector, LongContentKeepsItsLineFeeds)
{
    const QStringList codes = readCodes(fixture("qr-long.png"));
    ASSERT_EQ(codes.size(), 1);
    // The shell drops the last line feed when it makes the fixture.
    EXPECT_EQ(codes.front().count(QLatin1Char('\n')), 39);
    EXPECT_TRUE(codes.front().startsWith(QString::fromUtf8("linha 01 do conteúdo longo\n")));
}

// Boxes are normalised with the origin at the bottom-left: a code drawn in the top-right
// quarter of a larger image has a box up and to the right, and codes come top row first.
TEST(ZXingCodeDetector, BoxesAreNormalisedBottomLeft)
{
    const QImage qr = fixture("qr-url.png");
    QImage canvas(qr.width() * 4, qr.height() * 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.drawImage(canvas.width() - qr.width(), 0, qr);
    }
    const auto found = Platform::ZXingCodeDetector().detect(canvas);
    ASSERT_EQ(found.size(), 1u);
    const Rect box = found.front().box;
    EXPECT_GT(box.minX(), 0.7);
    EXPECT_LE(box.maxX(), 1.0);
    EXPECT_GT(box.minY(), 0.7);
    EXPECT_LE(box.maxY(), 1.0);
}

TEST(ZXingCodeDetector, TwoCodesStackedReadTopFirst)
{
    const QImage first = fixture("qr-level-l.png");
    const QImage second = fixture("qr-url.png");
    QImage canvas(800, 900, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent); // transparent parts count as white
    {
        QPainter p(&canvas);
        p.drawImage(560, 40, first);  // top, right
        p.drawImage(20, 500, second); // bottom, left
    }
    EXPECT_EQ(readCodes(canvas), (QStringList{"texto simples", kUrl}));
}

TEST(ZXingCodeDetector, NullImageHasNoCodes)
{
    EXPECT_TRUE(Platform::ZXingCodeDetector().detect(QImage()).empty());
}
