#pragma once

#include "geometry/Geometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace QuilmoCore::CanvasGeometry {

// Margin around the shown picture, in points.
inline constexpr double kInset = 16;

// Where a picture of `imageSize` pixels is shown in a view of `bounds` points (Qt's top-left
// space) on a display of `scale` device pixels per point: fitted into the bounds less the
// inset, never above one image pixel per device pixel, centred in the whole bounds.
QRectF imageRect(QSizeF bounds, Size imageSize, double scale);

// The view's points per image pixel for a shown rectangle.
double pointsPerPixel(const QRectF& shown, Size imageSize);

// A view point (Qt's top-left space) to the image's pixel space (origin bottom-left, y up),
// clamped to the shown picture so a drag that leaves it stays on its border.
Point viewToImage(QPointF view, const QRectF& shown, Size imageSize);
// The image's pixel space to a view point.
QPointF imageToView(Point image, const QRectF& shown, Size imageSize);

// The editor window's first content size, in points, for a picture on a screen whose visible
// area is `visible` at `scale`.
QSizeF editorContentSize(Size imageSize, QSizeF visible, double scale);

} // namespace QuilmoCore::CanvasGeometry
