/*
 * Shows a text that acts as a button: a click closes the menu around it and then runs the action.
 * Hovering sets sobre_ and asks for a repaint, and paintEvent picks the colour from that flag and
 * the enabled state.
 */
#include "plate/Link.h"

#include "plate/CoresDaPlaca.h"
#include "plate/FecharERodar.h"

#include <QEnterEvent>
#include <QPainter>

namespace TarvenaKit {

Link::Link(const QString& titulo, std::function<void()> acaoDada, QWidget* parent)
    : QAbstractButton(parent), acao(std::move(acaoDada))
{
    setText(titulo);
    setFont(CoresDaPlaca::fonte(12));
    setFocusPolicy(Qt::NoFocus);
    // Decided once, here: giving acao a value later neither enables the link nor changes its
    // cursor.
    setEnabled(static_cast<bool>(acao));
    if (acao)
        setCursor(Qt::PointingHandCursor);
    // Comes after the text and font, from which sizeHint measures; callers place neighbours by
    // this width.
    resize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (acao)
            fecharERodar(this, acao);
    });
}

QSize Link::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void Link::enterEvent(QEnterEvent* event)
{
    sobre_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Link::leaveEvent(QEvent* event)
{
    sobre_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void Link::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Disabled wins over hover, so a link without an action stays dim under the pointer.
    QColor colour = !isEnabled() ? CoresDaPlaca::terciaria(palette())
                    : sobre_     ? palette().color(QPalette::WindowText)
                                 : CoresDaPlaca::secundaria(palette());
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace TarvenaKit
