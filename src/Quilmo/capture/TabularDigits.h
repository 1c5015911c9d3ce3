#pragma once

#include <QFontMetricsF>
#include <QPointF>
#include <QString>

class QPainter;

namespace Quilmo::TabularDigits {

// Text whose digits all take the widest digit's advance, so a number that changes while shown
// (a size label during a drag, a countdown) keeps its width and does not jitter.
qreal width(const QFontMetricsF& metrics, const QString& text);
// Draws with the painter's font from `origin`, the left end of the baseline.
void draw(QPainter& painter, QPointF origin, const QString& text);

} // namespace Quilmo::TabularDigits
