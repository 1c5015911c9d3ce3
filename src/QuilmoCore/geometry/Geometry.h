#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace QuilmoCore {

// Plain geometry values in 64-bit floating point. Every decision about "is this point in that
// rectangle" goes through Rect::contains, which is half-open (QRectF::contains is not).
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    QPointF toQt() const { return {x, y}; }
    static Point fromQt(QPointF p) { return {p.x(), p.y()}; }
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
    QSizeF toQt() const { return {width, height}; }
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    friend bool operator==(const Rect&, const Rect&) = default;

    // The null rectangle: what an empty intersection gives. Its origin is infinite.
    static Rect null();
    bool isNull() const;
    // Zero width or height (or null).
    bool isEmpty() const;

    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const;
    double height() const;

    // Same rectangle with non-negative width and height.
    Rect standardized() const;
    // Null when the two do not overlap; touching edges give a zero-size rectangle.
    Rect intersected(const Rect& other) const;
    bool intersects(const Rect& other) const;
    Rect united(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    // Half-open: minimum edges inside, maximum edges outside.
    bool contains(Point p) const;
    bool contains(const Rect& r) const;

    QRectF toQt() const { return standardized().isNull() ? QRectF() : QRectF(minX(), minY(), width(), height()); }
    static Rect fromQt(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
};

} // namespace QuilmoCore
