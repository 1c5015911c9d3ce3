/*
 * Turns the mouse and key events of one screen into a dragged rectangle and reports it once
 * through the finish callback. A press sets the start and current points in global coordinates, a
 * move updates the current one, and a left release or Escape ends the selection. Painting
 * describes the picture afresh from these points through scene(), and damage() keeps the repaints
 * during a drag small.
 */
#include "capture/AreaOverlay.h"

#include "capture/AreaPainting.h"
#include "capture/CapturePixels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace Quilmo {

using QuilmoCore::Rect;

AreaOverlay::AreaOverlay(const Platform::ScreenInfo& screen, bool translucent, std::optional<QString> hint,
                         Finish finish)
    : CaptureOverlay(screen, translucent), hint_(std::move(hint)), finish_(std::move(finish))
{
    setCursor(Qt::CrossCursor);
}

QString AreaOverlay::sizeLabel(const Rect& r)
{
    // Truncates rather than rounds: 199.9 by 50.2 reads "199 × 50".
    const auto whole = [](double v) { return QString::number(static_cast<long long>(std::trunc(v))); };
    return whole(r.width()) + QStringLiteral(" × ") + whole(r.height());
}

AreaScene AreaOverlay::scene() const
{
    AreaScene scene;
    scene.view = size();
    // Borrowed, not copied: the scene must not outlive the still.
    scene.backdrop = hasBackdrop() ? &backdrop() : nullptr;
    scene.translucent = translucent();
    scene.hint = hint_;
    if (start_ && current_) {
        const Rect r = CapturePixels::dragRect(*start_, *current_);
        scene.selection = localRect(r);
        scene.sizeLabel = sizeLabel(r);
    }
    return scene;
}

void AreaOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintArea(painter, event->rect(), scene());
}

QRect AreaOverlay::damage() const
{
    const AreaScene s = scene();
    if (!s.selection)
        return {};
    // The dark border line reaches one point past the selection, which the margin of 2 covers.
    return s.selection->united(sizeLabelBox(*s.selection, s.sizeLabel)).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void AreaOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Taken before the points change, so that the old rectangle is repainted along with the new
    // one.
    const QRect before = damage();
    const auto p = globalPoint(event->position());
    start_ = p;
    current_ = p;
    // The hint leaves this screen with the first press.
    if (hint_)
        update();
    else
        update(before.united(damage()));
}

void AreaOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!start_)
        return;
    const QRect before = damage();
    current_ = globalPoint(event->position());
    update(before.united(damage()));
}

void AreaOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    current_ = globalPoint(event->position());
    if (!finish_)
        return;
    // Emptied before the call, so a second release or a later Escape finds nothing to run.
    auto finish = std::move(finish_);
    finish_ = nullptr;
    // A release without a press on this overlay counts as a cancel.
    if (start_)
        finish(AreaSelection{screen(), CapturePixels::dragRect(*start_, *current_)});
    else
        finish(std::nullopt);
}

void AreaOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (auto finish = std::move(finish_)) {
            finish_ = nullptr;
            finish(std::nullopt);
        }
        return;
    }
    CaptureOverlay::keyPressEvent(event);
}

} // namespace Quilmo
