/*
 * Paints an area overlay from an AreaScene, back to front: backdrop, dimming, hint, then the
 * selection. The hole is made by painting the backdrop a second time over the dimmed area, so the
 * order of the steps matters. The label's box is computed in one function, which callers also use
 * to know what to repaint.
 */
#include "capture/AreaPainting.h"

#include "capture/TabularDigits.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace Quilmo {

namespace {
QColor black(double alpha)
{
    QColor c(Qt::black);
    c.setAlphaF(float(alpha));
    return c;
}

QFont overlayFont(int pixels)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Medium);
    return font;
}

QFont labelFont()
{
    return overlayFont(12);
}

void paintBackdrop(QPainter& painter, const QRectF& area, const AreaScene& scene)
{
    if (!scene.backdrop || scene.backdrop->isNull()) {
        if (scene.translucent) {
            // Source mode overwrites the pixels with transparency. Blending a transparent colour
            // would change nothing, and the dimming would stay inside the selection.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(area, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            painter.fillRect(area, Qt::black);
        }
        return;
    }
    // The source rectangle is in image pixels, the target in points: at a ratio of 2, the area
    // (10, 20, 100, 50) reads (20, 40, 200, 100).
    const qreal s = scene.backdrop->devicePixelRatio();
    painter.drawImage(area, *scene.backdrop, QRectF(area.x() * s, area.y() * s, area.width() * s, area.height() * s));
}

void paintHint(QPainter& painter, const AreaScene& scene)
{
    if (!scene.hint || scene.selection)
        return;
    painter.setFont(overlayFont(15));
    const QFontMetricsF metrics(painter.font());
    // A text 200 wide on a view of 1920 gives a box starting at 960 - 100 - 16 = 844 and 232 wide,
    // with 16 points of padding on each side.
    const double w = metrics.horizontalAdvance(*scene.hint);
    const double h = metrics.height();
    // Centred, its top edge 64 points below the top of the screen.
    const QRectF box(scene.view.width() / 2 - w / 2 - 16, 64, w + 32, h + 16);
    painter.fillRect(box, black(0.6));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(box.x() + 16, box.y() + 8, w, h), Qt::AlignLeft | Qt::AlignVCenter, *scene.hint);
}
} // namespace

QRectF sizeLabelBox(const QRectF& selection, const QString& label)
{
    const QFontMetricsF metrics(labelFont());
    // For a selection ending at (300, 200) and a text height of 15, the box starts at (306, 185).
    return QRectF(selection.right() + 6, selection.bottom() - metrics.height(), TabularDigits::width(metrics, label),
                  metrics.height());
}

void paintArea(QPainter& painter, const QRectF& dirty, const AreaScene& scene)
{
    painter.save();
    // The hint, border and label are drawn whole, so the clip is what keeps them within the dirty
    // area.
    painter.setClipRect(dirty);
    paintBackdrop(painter, dirty, scene);
    painter.fillRect(dirty, black(0.3));
    paintHint(painter, scene);

    if (scene.selection) {
        const QRectF l = *scene.selection;
        // The screen shows through undimmed inside the selection.
        paintBackdrop(painter, l.intersected(dirty), scene);

        // A thin dark line just outside the white dashes keeps the border visible over white.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(black(0.55), 1));
        // Half a point outward puts the 1-wide line wholly outside the edge: with the left edge at
        // 100 it covers 99 to 100, and the dashes cover 100 to 101.
        painter.drawRect(l.adjusted(-0.5, -0.5, 0.5, 0.5));
        QPen dashed(Qt::white, 1);
        dashed.setDashPattern({6, 4});
        dashed.setDashOffset(0);
        painter.setPen(dashed);
        painter.drawRect(l.adjusted(0.5, 0.5, -0.5, -0.5));

        const QRectF box = sizeLabelBox(l, scene.sizeLabel);
        painter.fillRect(box, black(0.6));
        painter.setFont(labelFont());
        painter.setPen(Qt::white);
        const QFontMetricsF metrics(painter.font());
        // drawing starts at the text's baseline, not its top, so the ascent is added.
        const qreal baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
        TabularDigits::draw(painter, QPointF(box.left(), baseline), scene.sizeLabel);
    }
    painter.restore();
}

} // namespace Quilmo
