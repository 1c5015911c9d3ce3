/*
 * Places a picture in a view and converts points between the two spaces. imageRect yields the
 * shown rectangle that the conversions take; viewToImage and imageToView undo each other only when
 * given the same rectangle and image size, and only for points within the picture.
 */
#include "render/CanvasGeometry.h"

#include <algorithm>

namespace QuilmoCore::CanvasGeometry {

QRectF imageRect(QSizeF bounds, Size imageSize, double scale)
{
    const double w = imageSize.width;
    const double h = imageSize.height;
    if (w <= 0 || h <= 0)
        return {};
    // A scale of zero or less is treated as 2, which also keeps the division below valid.
    const double f = scale > 0 ? scale : 2;
    const double availableWidth = bounds.width() - 2 * kInset;
    const double availableHeight = bounds.height() - 2 * kInset;
    // The tightest limit wins: bounds of 432 by 332 leave 400 by 300, so a 1600 by 1000 picture at
    // scale 2 gets 0.25 and is shown at 400 by 250. The floor of 0.01 keeps the size positive when
    // the view is smaller than its insets.
    const double s = std::max(std::min({availableHeight / h, availableWidth / w, 1 / f}), 0.01);
    const double shownWidth = w * s;
    const double shownHeight = h * s;
    return {(bounds.width() - shownWidth) / 2, (bounds.height() - shownHeight) / 2, shownWidth, shownHeight};
}

double pointsPerPixel(const QRectF& shown, Size imageSize)
{
    // Width alone is enough because imageRect scales both axes by the same factor.
    return imageSize.width > 0 ? shown.width() / imageSize.width : 1;
}

Point viewToImage(QPointF view, const QRectF& shown, Size imageSize)
{
    const double s = pointsPerPixel(shown, imageSize);
    const double x = std::clamp(view.x(), shown.left(), shown.left() + shown.width());
    const double y = std::clamp(view.y(), shown.top(), shown.top() + shown.height());
    // The shown bottom edge is image y = 0.
    return {(x - shown.left()) / s, (shown.top() + shown.height() - y) / s};
}

QPointF imageToView(Point image, const QRectF& shown, Size imageSize)
{
    const double s = pointsPerPixel(shown, imageSize);
    // Not clamped, so an image point outside the picture lands outside the shown rectangle.
    return {shown.left() + image.x * s, shown.top() + shown.height() - image.y * s};
}

QSizeF editorContentSize(Size imageSize, QSizeF visible, double scale)
{
    const double f = scale > 0 ? scale : 2;
    // The cap is applied last and beats the minimum: a visible width of 1000 gives 850, not 940.
    const double width = std::min(0.85 * visible.width(), std::max(940.0, imageSize.width / f + 32));
    const double height = std::min(0.85 * visible.height(), std::max(460.0, imageSize.height / f + 110));
    return {width, height};
}

} // namespace QuilmoCore::CanvasGeometry
