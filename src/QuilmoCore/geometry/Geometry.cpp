/*
 * Implements rectangle arithmetic in which sizes may be negative and an infinite origin marks the
 * null rectangle. Edge accessors hide the sign of the size, and the operations build on them. Null
 * is tested before any arithmetic, so it passes through moves and insets, is neutral in unions and
 * absorbs intersections.
 */
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QuilmoCore {

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
}

Rect Rect::null()
{
    return Rect(inf, inf, 0, 0);
}

bool Rect::isNull() const
{
    return std::isinf(origin.x) || std::isinf(origin.y);
}

bool Rect::isEmpty() const
{
    return isNull() || size.width == 0 || size.height == 0;
}

// With origin 10 and width -4 the rectangle spans 6 to 10, so minX is 6 and maxX is 10.
double Rect::minX() const
{
    return size.width < 0 ? origin.x + size.width : origin.x;
}
double Rect::minY() const
{
    return size.height < 0 ? origin.y + size.height : origin.y;
}
double Rect::maxX() const
{
    return size.width < 0 ? origin.x : origin.x + size.width;
}
double Rect::maxY() const
{
    return size.height < 0 ? origin.y : origin.y + size.height;
}
double Rect::width() const
{
    return std::abs(size.width);
}
double Rect::height() const
{
    return std::abs(size.height);
}

Rect Rect::standardized() const
{
    if (isNull())
        return *this;
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::intersected(const Rect& other) const
{
    if (isNull() || other.isNull())
        return null();
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // Strict comparison lets touching edges through: spans 0..5 and 5..8 meet in a zero-width
    // rectangle at 5, which is empty but not null.
    if (x1 < x0 || y1 < y0)
        return null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Stricter than a non-null intersection: a shared edge or corner does not count.
bool Rect::intersects(const Rect& other) const
{
    const Rect i = intersected(other);
    return !i.isNull() && i.size.width > 0 && i.size.height > 0;
}

// An empty rectangle that is not null still stretches the result to its position.
Rect Rect::united(const Rect& other) const
{
    if (isNull())
        return other.standardized();
    if (other.isNull())
        return standardized();
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    const double x1 = std::max(maxX(), other.maxX());
    const double y1 = std::max(maxY(), other.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::insetBy(double dx, double dy) const
{
    if (isNull())
        return *this;
    // Standardised first, so a positive inset shrinks whatever the sign of the size. Width 10
    // inset by 5 leaves zero width; by 6 it would be -2, hence null. Negative insets grow the
    // rectangle.
    const Rect s = standardized();
    const double w = s.size.width - 2 * dx;
    const double h = s.size.height - 2 * dy;
    if (w < 0 || h < 0)
        return null();
    return Rect(s.origin.x + dx, s.origin.y + dy, w, h);
}

Rect Rect::offsetBy(double dx, double dy) const
{
    if (isNull())
        return *this;
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
}

bool Rect::contains(Point p) const
{
    if (isEmpty())
        return false;
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

// Closed on all edges, unlike the point test, so a rectangle that is not null contains itself.
bool Rect::contains(const Rect& r) const
{
    if (isNull() || r.isNull())
        return false;
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

} // namespace QuilmoCore
