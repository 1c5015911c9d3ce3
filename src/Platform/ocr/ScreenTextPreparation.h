#pragma once

#include "geometry/Geometry.h"

#include <QImage>
#include <QRect>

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
};

struct PreparedImage {
    QImage image; // Grayscale8, dark text on a light background
    QSize original;
    double scaleX = 1;
    double scaleY = 1;
    int pad = 0;
    bool inverted = false;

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

} // namespace ScreenTextPreparation

} // namespace Platform
