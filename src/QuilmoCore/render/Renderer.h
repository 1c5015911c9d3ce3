#pragma once

#include "document/Annotation.h"
#include "document/Document.h"
#include "geometry/Geometry.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <array>
#include <optional>

class QPainter;
class QPaintDevice;

namespace QuilmoCore::Renderer {

// Draws the image and then every mark in order, each in its own saved painter state. The
// painter's user space is the image's pixels the Qt way (origin top-left, y down); the marks'
// y-up coordinates are flipped here, once, so text stays upright.
void draw(const Document& document, QPainter& painter);
// One mark, as `draw` paints it; the canvas paints its draft over a cached page with it.
void drawAnnotation(const Annotation& annotation, const Document& document, QPainter& painter);

// The flattened picture: the image's exact pixel size, premultiplied alpha, sRGB. Absent when
// the bitmap cannot be made.
std::optional<QImage> render(const Document& document);
// `render`, encoded as PNG.
std::optional<QByteArray> pngData(const Document& document);
// The PNG encoder used for every flattened picture (PngEncoder): fast, since captures are large
// and the picture goes to the clipboard while the user waits.
std::optional<QByteArray> encodePng(const QImage& image);
// What the text reader sees: the image with only the blur areas applied, as opaque mid grey.
std::optional<QImage> renderForReading(const Document& document);

// The arrow's parts in image space (y up). Absent when the ends are 1 pixel or less apart.
struct ArrowShape {
    double headLength = 0;
    Point shaftEnd;
    std::array<Point, 3> head; // tip first
};
std::optional<ArrowShape> arrowShape(Point from, Point to, double width);

// The box a text mark covers, in image space (y up): from its lower-left corner, as wide as the
// string and one line high, in the marks' font.
Rect textBox(const Mark::Text& text);
// The text mark moved the least so that its box lies on a picture of `imageSize`, so it always
// shows; a string wider or taller than the picture starts at its left or bottom edge.
Mark::Text keptOnPicture(Mark::Text text, Size imageSize);

// The marks' font: bold, at a size in pixels of the device it is drawn on (QFont sizes are
// points, which depend on the device's resolution).
QFont markFont(double pixelSize, const QPaintDevice* device);

} // namespace QuilmoCore::Renderer
