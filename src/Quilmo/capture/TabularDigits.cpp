/*
 * Measures and draws text with digits set in cells of equal width and other characters at their
 * own advance. width() and draw() advance by the same steps, so they agree as long as both use the
 * same font.
 */
#include "capture/TabularDigits.h"

#include <QPainter>
#include <algorithm>

namespace Quilmo::TabularDigits {

namespace {
qreal digitCell(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (char d = '0'; d <= '9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar::fromLatin1(d)));
    return widest;
}
} // namespace

// With a widest digit of 8 and a colon of 3, "1:05" measures 8 + 3 + 8 + 8 = 27, the same as
// "8:88".
qreal width(const QFontMetricsF& metrics, const QString& text)
{
    const qreal cell = digitCell(metrics);
    qreal total = 0;
    for (const QChar c : text)
        total += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return total;
}

void draw(QPainter& painter, QPointF origin, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    const qreal cell = digitCell(metrics);
    qreal x = origin.x();
    for (const QChar c : text) {
        // A "1" with an advance of 5 in a cell of 8 is drawn 1.5 further right, and x still moves
        // on by 8.
        const qreal advance = metrics.horizontalAdvance(c);
        if (c.isDigit()) {
            // Centred in its cell, as a font's own tabular figures are.
            painter.drawText(QPointF(x + (cell - advance) / 2, origin.y()), QString(c));
            x += cell;
        } else {
            painter.drawText(QPointF(x, origin.y()), QString(c));
            x += advance;
        }
    }
}

} // namespace Quilmo::TabularDigits
