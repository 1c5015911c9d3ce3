/*
 * Derives the rows' text and fill colours from the palette handed in, and builds their fonts. The
 * three dimmer tones are the palette's text colour at a lower alpha, so the background shows
 * through them on light and dark themes alike.
 */
#include "plate/CoresDaPlaca.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace TarvenaKit::CoresDaPlaca {

namespace {
// The alpha replaces the one the colour came with; the two are not multiplied.
QColor comAlfa(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}
} // namespace

QColor secundaria(const QPalette& palette)
{
    return comAlfa(palette.color(QPalette::WindowText), 0.55);
}
QColor terciaria(const QPalette& palette)
{
    return comAlfa(palette.color(QPalette::WindowText), 0.30);
}
QColor quaternaria(const QPalette& palette)
{
    return comAlfa(palette.color(QPalette::WindowText), 0.12);
}
QColor destaque(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

QFont fonte(double pixels, QFont::Weight weight, bool monoespacada)
{
    QFont font = monoespacada ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
    // setPixelSize takes an int, so only whole sizes go there: 13 stays 13 pixels, while 11.5 at
    // 96 dpi becomes 11.5 * 72 / 96 = 8.625 points.
    if (std::floor(pixels) == pixels) {
        font.setPixelSize(static_cast<int>(pixels));
    } else {
        // Half pixels have no pixel-size setter: the same size in points at the screen's dpi.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(pixels * 72.0 / dpi);
    }
    font.setWeight(weight);
    return font;
}

} // namespace TarvenaKit::CoresDaPlaca
