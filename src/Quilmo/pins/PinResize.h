#pragma once

#include <QPointF>
#include <QRect>
#include <QSizeF>

namespace Quilmo::PinResize {

// A frameless pin has no window-manager border, so it draws its own grab zones: this many
// pixels along each edge, and a longer stretch of both edges near each corner.
inline constexpr int kEdgeZone = 6;
inline constexpr int kCornerZone = 14;

// The edges a pointer at `local` (pin coordinates) would drag; none inside the pin.
Qt::Edges edgesAt(QPoint local, QSize size);

// The cursor that shows those edges.
Qt::CursorShape cursorFor(Qt::Edges edges);

// `start` (Qt's top-left space) dragged by `delta` from `edges`, keeping the proportions of
// `aspect`: the opposite edge or corner stays put, an edge drag keeps the other axis centred, and
// the size stays within `minimum` and `maximum` (each side).
QRect resized(const QRect& start, Qt::Edges edges, QPointF delta, QSizeF aspect, QSize minimum, QSize maximum);

} // namespace Quilmo::PinResize
