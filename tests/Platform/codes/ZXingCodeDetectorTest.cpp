#include "codes/ZXingCodeDetector.h"
#include "codes/CodeReader.h"
#include "image/ImageDecoder.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "support/QtPrinters.h"
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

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

namespace {

// A Code 128 drawn as a screen shows it: whole pixels per module, no smoothing; a page
// zoomed by a fractional factor smooths the bars instead.
QImage code128(const std::string& text, double moduleWidth, int height)
{
    if (moduleWidth != std::floor(moduleWidth)) {
        const QImage sharp = code128(text, 1, height);
        return sharp.scaled(int(std::lround(sharp.width() * moduleWidth)), height, Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation);
    }
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(10).encode(text, 0, 1);
    const int module = int(moduleWidth);
    QImage image(bits.width() * module, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int x = 0; x < bits.width(); ++x)
        if (bits.get(x, 0))
            p.fillRect(x * module, 0, module, height, Qt::black);
    return image;
}

// A desktop screenshot: a grey desktop, a window, a toolbar, lines of text, and the codes.
QImage desktop(const std::vector<std::pair<QPoint, QImage>>& codes)
{
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(QColor(0x3c, 0x3f, 0x41));
    QPainter p(&screen);
    p.fillRect(120, 80, 1600, 900, QColor(0xfa, 0xfa, 0xfa));
    p.fillRect(120, 80, 1600, 36, QColor(0xe0, 0xe0, 0xe0));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(0x30, 0x30, 0x30));
    for (int i = 0; i < 12; ++i)
        p.drawText(150, 160 + i * 20,
                   QStringLiteral("Pedido %1 — etiqueta de envio e código de retirada").arg(1000 + i));
    for (const auto& [at, code] : codes)
        p.drawImage(at, code);
    return screen;
}

} // namespace

// A screen often shows a QR code and a Code 128 side by side; each must be read as it is,
// at the screen's own scale, with either one alone on the screen as well.
TEST(ZXingCodeDetector, MixedKindsOnOneScreenAreAllRead)
{
    const QImage qr = fixture("qr-url.png");
    const QString label = QStringLiteral("LUMZO-128-abc");
    struct Case {
        const char* what;
        double module;
        int height;
        int gap;
    } cases[] = {
        {"one pixel a module", 1, 60, 40},  {"two pixels a module", 2, 80, 40}, {"three pixels a module", 3, 100, 60},
        {"short bars close by", 2, 40, 16}, {"zoomed 125 %", 1.25, 50, 30},     {"zoomed 150 %", 1.5, 60, 30},
        {"zoomed 175 %", 1.75, 60, 30},     {"zoomed 250 %", 2.5, 70, 30},
    };
    for (const Case& c : cases) {
        const QImage bars = code128(label.toStdString(), c.module, c.height);
        const QImage screen = desktop({{QPoint(600, 420), qr}, {QPoint(600 + qr.width() + c.gap, 480), bars}});
        EXPECT_EQ(readCodes(screen), (QStringList{kUrl, label})) << c.what;
        EXPECT_EQ(readCodes(desktop({{QPoint(900, 500), bars}})), QStringList{label}) << c.what << ", alone";
    }
    // The kept fixture as a page zoomed to 150 % shows it, between a QR code and an EAN-13.
    const QImage zoomed = fixture("code128.png").scaled(450, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage screen =
        desktop({{QPoint(400, 700), fixture("ean13.png")}, {QPoint(1000, 700), zoomed}, {QPoint(1500, 700), qr}});
    EXPECT_EQ(readCodes(screen), (QStringList{QStringLiteral("5901234123457"), label, kUrl}));
}

// Codes as apps draw them: in brand colours, on a transparent sticker, in any pixel format.
// Each is read from what a viewer shows, transparent parts seen over white.
TEST(ZXingCodeDetector, CodesInColourTransparentOrAnyFormatAreRead)
{
    const QImage qr = fixture("qr-url.png").convertToFormat(QImage::Format_RGB32);
    const auto recoloured = [&qr](QRgb dark, QRgb light, QImage::Format format) {
        QImage out(qr.size(), format);
        for (int y = 0; y < qr.height(); ++y)
            for (int x = 0; x < qr.width(); ++x)
                out.setPixel(x, y, qGray(qr.pixel(x, y)) < 128 ? dark : light);
        return out;
    };
    struct Case {
        const char* what;
        QRgb dark;
        QRgb light;
        QImage::Format format;
    } cases[] = {
        {"dark blue on white", qRgb(0x1a, 0x3c, 0x8c), qRgb(255, 255, 255), QImage::Format_RGB32},
        {"red on white", qRgb(0xc0, 0x10, 0x10), qRgb(255, 255, 255), QImage::Format_RGB32},
        {"dark green on pale yellow", qRgb(0x10, 0x50, 0x20), qRgb(0xff, 0xf4, 0xb0), QImage::Format_RGB32},
        {"blue on yellow", qRgb(0x00, 0x00, 0xd0), qRgb(0xf0, 0xe0, 0x20), QImage::Format_RGB32},
        {"white on purple", qRgb(255, 255, 255), qRgb(0x40, 0x10, 0x60), QImage::Format_RGB32},
        {"black on transparent", qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 0), QImage::Format_ARGB32},
        {"black on transparent, premultiplied", qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 0),
         QImage::Format_ARGB32_Premultiplied},
        {"three bytes a pixel", qRgb(0, 0, 0), qRgb(255, 255, 255), QImage::Format_RGB888},
        {"grey", qRgb(0, 0, 0), qRgb(255, 255, 255), QImage::Format_Grayscale8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readCodes(recoloured(c.dark, c.light, c.format)), QStringList{kUrl}) << c.what;
    // Placed on a screen among other things, not alone on its own picture.
    const QImage sticker = recoloured(qRgba(0x1a, 0x3c, 0x8c, 255), qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
    QImage screen(1280, 720, QImage::Format_ARGB32);
    screen.fill(qRgba(0, 0, 0, 0));
    QPainter(&screen).drawImage(500, 200, sticker);
    EXPECT_EQ(readCodes(screen), QStringList{kUrl});
}
