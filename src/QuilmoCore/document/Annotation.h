#pragma once

#include "geometry/Geometry.h"

#include <QColor>
#include <QString>
#include <variant>
#include <vector>

namespace QuilmoCore {

// One mark over a capture. Every coordinate and size is in image pixels, origin at the image's
// bottom-left corner, y up. Rectangles may have negative sizes; they are normalised when drawn.
namespace Mark {
struct Arrow {
    Point from;
    Point to;
    QColor color;
    double width = 0;
};
struct Line {
    Point from;
    Point to;
    QColor color;
    double width = 0;
};
struct Rectangle {
    Rect rect;
    QColor color;
    double width = 0;
};
struct Ellipse {
    Rect rect;
    QColor color;
    double width = 0;
};
struct Pen {
    std::vector<Point> points;
    QColor color;
    double width = 0;
};
struct Highlight {
    std::vector<Point> points;
    QColor color;
    double width = 0;
};
struct Text {
    QString string;
    Point at; // lower-left corner of the text's bounding box
    QColor color;
    double size = 0; // font size in pixels
};
struct Blur {
    Rect rect;
};
struct Counter {
    int number = 0;
    Point at; // centre of the disc
    QColor color;
    double radius = 0;
};
} // namespace Mark

using Annotation = std::variant<Mark::Arrow, Mark::Line, Mark::Rectangle, Mark::Ellipse, Mark::Pen, Mark::Highlight,
                                Mark::Text, Mark::Blur, Mark::Counter>;

} // namespace QuilmoCore
