#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace Quilmo {

// What one area overlay shows, in the overlay's own coordinates (points, top-left origin).
struct AreaScene {
    QSizeF view;
    const QImage* backdrop = nullptr; // a still of the screen when there is no compositor
    bool translucent = false;
    std::optional<QString> hint;     // shown until a drag starts on this screen
    std::optional<QRectF> selection; // the rectangle being dragged
    QString sizeLabel;
};

// Dims the screen, shows the hint, and draws the selection as a clear hole with a dashed white
// border and its size just right of it, level with its bottom edge. Paints only `dirty`.
void paintArea(QPainter& painter, const QRectF& dirty, const AreaScene& scene);

// The label's box for a selection: what a change of the selection must repaint with it.
QRectF sizeLabelBox(const QRectF& selection, const QString& label);

} // namespace Quilmo
