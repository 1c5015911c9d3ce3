/*
 * Checks that the size label and the countdown keep their width while their digits change, and
 * that the selection border stays visible over white content. The first test measures text in a
 * font with uneven digits; the second paints a scene into an image and reads its pixels back.
 */
#include "capture/AreaPainting.h"
#include "capture/TabularDigits.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>
#include <optional>

using namespace Quilmo;

namespace {

// Changes the application font for one scope; the destructor puts the old one back even when the
// test returns early.
struct AppFont {
    // Initialised before the constructor body runs, so it holds the font from before the change.
    QFont saved = QGuiApplication::font();
    explicit AppFont(const QString& family) { QGuiApplication::setFont(QFont(family)); }
    ~AppFont() { QGuiApplication::setFont(saved); }
};

// An installed family whose "1" is narrower than its "8", where the fault shows.
std::optional<QString> proportionalFigures()
{
    for (const QString& family : QFontDatabase::families()) {
        const QFontMetricsF m{QFont(family, 12)};
        // The half-unit margin ignores tiny differences: advances of 6.0 and 6.4 do not qualify,
        // 5.0 and 7.0 do.
        if (m.horizontalAdvance(QLatin1Char('1')) + 0.5 < m.horizontalAdvance(QLatin1Char('8')))
            return family;
    }
    return std::nullopt;
}

TEST(AreaPainting, TheSizeLabelAndTheCountdownKeepTheirWidthWhateverTheDigits)
{
    const std::optional<QString> family = proportionalFigures();
    // With digits of equal width the comparisons below would pass without proving anything.
    if (!family)
        GTEST_SKIP() << "no installed font has proportional figures";
    AppFont font{*family};
    const QRectF selection(10, 10, 100, 100);
    EXPECT_DOUBLE_EQ(sizeLabelBox(selection, QString::fromUtf8("111 × 111")).width(),
                     sizeLabelBox(selection, QString::fromUtf8("888 × 888")).width())
        << family->toStdString();
    const QFontMetricsF metrics{QFont(*family, 40)};
    EXPECT_DOUBLE_EQ(TabularDigits::width(metrics, QStringLiteral("10")),
                     TabularDigits::width(metrics, QStringLiteral("88")));
}

TEST(AreaPainting, TheSelectionBorderShowsOverWhiteContent)
{
    QImage white(200, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage canvas(200, 200, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    AreaScene scene;
    scene.view = QSizeF(200, 200);
    scene.backdrop = &white;
    scene.selection = QRectF(40, 40, 100, 80);
    scene.sizeLabel = QStringLiteral("100 × 80");
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&canvas);
        paintArea(painter, QRectF(0, 0, 200, 200), scene);
    }
    // Inside, the white content shows undimmed; along the top edge, dashes' gaps included, a
    // line runs clearly darker than the dimmed screen around the selection.
    EXPECT_EQ(canvas.pixelColor(90, 80), QColor(Qt::white));
    // The point (20, 20) lies outside the selection, which covers x 40 to 140 and y 40 to 120.
    const int dimmed = qGray(canvas.pixel(20, 20));
    int missing = 0;
    // Takes the darker of the two rows beside the edge at y = 40 and stays clear of the corners.
    // If dimmed is 150, a column at 120 counts as missing and one at 100 does not.
    for (int x = 42; x < 138; ++x)
        if (std::min(qGray(canvas.pixel(x, 39)), qGray(canvas.pixel(x, 40))) > dimmed - 40)
            ++missing;
    EXPECT_EQ(missing, 0);
}

} // namespace
