#pragma once

#include <QRectF>
#include <functional>

class QPainter;

namespace QuilmoCore::DropShadow {

// The marks' shared shadow: black at this alpha, no offset.
inline constexpr double kAlpha = 0.35;

// Paints, under what `paintShape` is about to draw, a blurred black copy of its coverage.
// QPainter has no shadows, so the shape is painted once more into a small layer at device
// resolution, the layer's alpha is blurred, and the result is composited in black.
// `bounds` (in the painter's current user space) must hold everything the shape touches; `blur`
// is the blur radius in the same units: a Gaussian whose deviation is half the radius.
void paintUnder(QPainter& target, const QRectF& bounds, double blur, const std::function<void(QPainter&)>& paintShape);

// Three box passes each way over an 8-bit alpha buffer, approximating a Gaussian of deviation
// `sigma` pixels; outside the buffer counts as transparent.
void blurAlpha(unsigned char* alpha, int width, int height, int stride, double sigma);

} // namespace QuilmoCore::DropShadow
