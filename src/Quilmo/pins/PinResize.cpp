/*
 * Works out what a pointer grabs at the rim of a pin, which cursor shows it and what rectangle a
 * drag yields. The edges found by edgesAt are the input of both cursorFor and resized. Nothing is
 * remembered between calls: resized derives its result from a start rectangle and a delta alone,
 * so rounding in one result does not carry into the next.
 */
#include "pins/PinResize.h"

#include <algorithm>
#include <cmath>

namespace Quilmo::PinResize {

Qt::Edges edgesAt(QPoint local, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    if (local.x() < 0 || local.y() < 0 || local.x() >= w || local.y() >= h)
        return {};
    const bool nearLeft = local.x() < kEdgeZone;
    const bool nearRight = local.x() >= w - kEdgeZone;
    const bool nearTop = local.y() < kEdgeZone;
    const bool nearBottom = local.y() >= h - kEdgeZone;
    // Near a corner, either edge zone grabs the corner: a pixel-exact diagonal grab is hard to hit.
    const bool cornerLeft = local.x() < kCornerZone;
    const bool cornerRight = local.x() >= w - kCornerZone;
    const bool cornerTop = local.y() < kCornerZone;
    const bool cornerBottom = local.y() >= h - kCornerZone;

    Qt::Edges edges;
    // The corner zones count only once the pointer is in an edge zone. In a 100 x 80 pin, (10, 2)
    // is near the top and within 14 of the left, so it grabs top and left, while (10, 10) grabs
    // nothing. Left and top are tested first, so a tiny pin whose zones overlap does not yield two
    // opposite edges.
    if (nearLeft || nearRight || nearTop || nearBottom) {
        if (nearLeft || ((nearTop || nearBottom) && cornerLeft))
            edges |= Qt::LeftEdge;
        else if (nearRight || ((nearTop || nearBottom) && cornerRight))
            edges |= Qt::RightEdge;
        if (nearTop || ((nearLeft || nearRight) && cornerTop))
            edges |= Qt::TopEdge;
        else if (nearBottom || ((nearLeft || nearRight) && cornerBottom))
            edges |= Qt::BottomEdge;
    }
    return edges;
}

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // Left with top, or right with bottom (both tests false), lies on the falling diagonal; the
    // mixed pairs lie on the rising one.
    if (horizontal && vertical)
        return bool(edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QRect resized(const QRect& start, Qt::Edges edges, QPointF delta, QSizeF aspect, QSize minimum, QSize maximum)
{
    // Also keeps the ratio below positive and its divisions away from zero.
    if (!edges || aspect.width() <= 0 || aspect.height() <= 0)
        return start;
    const double ratio = aspect.width() / aspect.height();
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);

    // Pulling the left or top edge towards negative coordinates grows the pin, hence the flipped
    // sign. The size along an undragged axis is computed too, but not used.
    const double wantedWidth = start.width() + (edges & Qt::LeftEdge ? -delta.x() : delta.x());
    const double wantedHeight = start.height() + (edges & Qt::TopEdge ? -delta.y() : delta.y());
    double width = 0;
    if (horizontal && vertical) {
        // The axis pulled further, growing or shrinking, leads.
        const double byHeight = wantedHeight * ratio;
        // Example: 200 x 100 at ratio 2, bottom-right corner pulled by (10, 20). The wanted width
        // is 210, the height asks for 120 * 2 = 240, and 240 is further from 200, so the result is
        // 240 x 120.
        width = std::abs(wantedWidth - start.width()) >= std::abs(byHeight - start.width()) ? wantedWidth : byHeight;
    }
    else if (horizontal)
        width = wantedWidth;
    else
        width = wantedHeight * ratio;

    // Both sides within their bounds, with the proportions kept: the tighter bound wins.
    const double lowest = std::max(double(minimum.width()), minimum.height() * ratio);
    const double highest = std::min(double(maximum.width()), maximum.height() * ratio);
    // std::clamp needs its lower bound not above the upper one; when the limits contradict each
    // other, the maximum wins.
    width = std::clamp(width, std::min(lowest, highest), highest);
    const int w = std::max(1, int(std::lround(width)));
    const int h = std::max(1, int(std::lround(width / ratio)));

    // The edge opposite the dragged one stays where it was; an undragged axis stays centred.
    const QPointF centre = QRectF(start).center();
    // Uses x + width because QRect::right() is one pixel less. With x 100 and width 200, a left
    // drag to width 240 gives x 60, and the far side stays at 300.
    const int x = edges & Qt::LeftEdge    ? start.x() + start.width() - w
                  : edges & Qt::RightEdge ? start.x()
                                          : int(std::lround(centre.x() - w / 2.0));
    const int y = edges & Qt::TopEdge      ? start.y() + start.height() - h
                  : edges & Qt::BottomEdge ? start.y()
                                           : int(std::lround(centre.y() - h / 2.0));
    return QRect(x, y, w, h);
}

} // namespace Quilmo::PinResize
