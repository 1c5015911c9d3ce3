/*
 * Paints the picker's highlight on one screen and turns the pointer and key input there into calls
 * on the shared picker. The overlay stores no highlight of its own: a move sends a global point to
 * the picker, and each paint reads the current highlight back.
 */
#include "capture/PickerOverlay.h"

#include "capture/WindowPicker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace Quilmo {

PickerOverlay::PickerOverlay(const Platform::ScreenInfo& screen, bool translucent, WindowPicker& picker)
    : CaptureOverlay(screen, translucent), picker_(picker)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void PickerOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (translucent() && !hasBackdrop()) {
        // Source mode replaces the pixels, alpha included. Under the default source-over mode a
        // transparent fill changes nothing, and the previous frame would stay visible.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        paintBackdrop(painter, event->rect());
    }
    const auto h = picker_.highlighted();
    if (!h)
        return;
    const QRectF l = localRect(h->rect);
    // A highlighted window that lies wholly on other screens leaves nothing to draw here.
    if (!l.intersects(QRectF(rect())))
        return;
    QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    QPainterPath path;
    path.addRoundedRect(l, 10, 10);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = accent;
    fill.setAlphaF(0.25f);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(accent, 3));
}

void PickerOverlay::mouseMoveEvent(QMouseEvent* event)
{
    picker_.update(globalPoint(event->position()));
}

void PickerOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Updates first, so the click takes the window under the press point even when no move came
    // before it.
    picker_.update(globalPoint(event->position()));
    picker_.finishWithHighlight();
}

void PickerOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        picker_.cancel();
        return;
    }
    CaptureOverlay::keyPressEvent(event);
}

} // namespace Quilmo
