/*
 * Draws a switch and, on a click, closes the menu around it before its action runs. The picture
 * follows ligado_, fixed at construction; the button's own checked state toggles with a click but
 * is not painted.
 */
#include "plate/Interruptor.h"

#include "plate/CoresDaPlaca.h"
#include "plate/FecharERodar.h"

#include <QPainter>
#include <QPainterPath>

namespace TarvenaKit {

Interruptor::Interruptor(bool ligado, QWidget* parent) : QAbstractButton(parent), ligado_(ligado)
{
    setFixedSize(34, 20);
    setCheckable(true);
    setChecked(ligado);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // fecharERodar takes its own copy of acao, so the queued call does not depend on this widget
    // still existing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (acao)
            fecharERodar(this, acao);
    });
}

void Interruptor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath track;
    track.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    painter.fillPath(track, ligado_ ? CoresDaPlaca::destaque(palette()) : CoresDaPlaca::quaternaria(palette()));

    const double d = bounds.height() - 4;
    // At 34 × 20 the knob is 16 wide: x is 34 - 16 - 2 = 16 when on and 2 when off.
    const double x = ligado_ ? bounds.right() - d - 2 : 2;
    const QRectF knob(x, 2, d, d);
    // A soft shadow half a point below the knob, blurred over 1.5 points.
    painter.setPen(Qt::NoPen);
    // Translucent ellipses laid over each other, widest first, add up to a shadow that is darkest
    // beside the knob.
    for (int i = 3; i >= 1; --i) {
        const double spread = 0.5 * i;
        painter.setBrush(QColor(0, 0, 0, 26));
        painter.drawEllipse(knob.translated(0, 0.5).adjusted(-spread, -spread, spread, spread));
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

} // namespace TarvenaKit
