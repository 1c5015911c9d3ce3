#pragma once

#include "geometry/Geometry.h"

#include <QImage>
#include <QRect>
#include <vector>

namespace Platform {

// Screen text is small, anti-aliased and often light on dark: the recogniser is trained on
// scanned pages. This turns a capture into dark text on a light page at a size it reads well,
// and maps the boxes it reports back onto the capture.
struct PreparationParams {
    // Upscale so that the typical text line is about this many pixels tall; 0 keeps the size.
    double targetLineHeight = 0;
    // Used instead of the line height when positive.
    double fixedScale = 0;
    double maxScale = 4;
    // The prepared image is kept under this many pixels (a full screen of tiny text).
    double maxPixels = 16e6;
    int pad = 0;
    bool invertDarkBackground = false;
    bool stretchContrast = false;
    // Brings faint text (menu shortcuts, disabled labels, placeholders) to the darkness of the
    // darkest ink, judged over a neighbourhood about a line tall.
    bool evenLocalContrast = false;
    // Hard-edged text without anti-aliasing (the X core bitmap fonts) is scaled to lines this
    // tall instead; 0 treats it like any other text.
    double bitmapLineHeight = 0;
    // Used instead of bitmapLineHeight for hard-edged text when positive.
    double bitmapScale = 0;
};

struct PreparedImage {
    QImage image; // Grayscale8, dark text on a light background
    QSize original;
    double scaleX = 1;
    double scaleY = 1;
    int pad = 0;
    bool inverted = false;
    bool hardEdged = false;

    // A box in prepared pixels (top-left origin) as a rectangle in normalised image space of the
    // original (bottom-left origin, 0..1), clipped to the image.
    QuilmoCore::Rect toNormalised(const QRect& preparedBox) const;
};

namespace ScreenTextPreparation {

// The settings measured to read screen text best.
PreparationParams standard();
PreparedImage prepare(const QImage& image, const PreparationParams& params);
// The median height of the rows of ink, in pixels, of a greyscale image with dark text;
// 0 when there is no text-like ink.
double typicalLineHeight(const QImage& grey);
// Every pixel of a greyscale image the darkest within the square of 2 * radius + 1 around it.
QImage localMinimum(const QImage& grey, int radius);
// True when nearly all the ink of a greyscale image is one of a few exact greys: text drawn
// without anti-aliasing, in one ink or several.
bool isHardEdged(const QImage& grey);

// Rows [top, bottom) of a prepared image that can be read apart: at most `count` bands of
// about equal ink, each cut through rows without ink, so no line of text is split. One band
// when there is no such cut.
struct Band {
    int top = 0;
    int bottom = 0;
};
std::vector<Band> bands(const QImage& prepared, int count);

// Ink of a prepared image that lies outside every box in `read`, gathered into word-sized
// boxes: what the engine's page layout left out (a lone digit in a table cell). Only boxes
// about as tall as `lineHeight` count, and none closer to a read box on its line than a space
// (the rest of a word whose box was drawn short); at most `most` of them, largest first.
std::vector<QRect> unreadInk(const QImage& prepared, const std::vector<QRect>& read, int lineHeight, int most);

} // namespace ScreenTextPreparation

} // namespace Platform
