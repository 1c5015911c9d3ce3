#include "capture/AreaOverlay.h"

#include "capture/CapturePixels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace Quilmo {

using QuilmoCore::Rect;

namespace {
QColor black(double alpha)
{
    QColor c(Qt::black);
    c.setAlphaF(float(alpha));
    return c;
}

QFont overlayFont(int pixels)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Medium);
    return font;
}

const QFont& labelFont()
{
    static const QFont font = [] {
        QFont f = overlayFont(12);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }();
    return font;
}
} // namespace

AreaOverlay::AreaOverlay(const Platform::ScreenInfo& screen, bool translucent, std::optional<QString> hint, Finish finish)
    : CaptureOverlay(screen, translucent), hint_(std::move(hint)), finish_(std::move(finish))
{
    setCursor(Qt::CrossCursor);
}

QString AreaOverlay::sizeLabel(const Rect& r)
{
    const auto whole = [](double v) { return QString::number(static_cast<long long>(std::trunc(v))); };
    return whole(r.width()) + QStringLiteral(" × ") + whole(r.height());
}

void AreaOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF area = event->rect();
    paintBackdrop(painter, area);
    painter.setCompositionMode(translucent() && !hasBackdrop() ? QPainter::CompositionMode_Source
                                                                : QPainter::CompositionMode_SourceOver);
    painter.fillRect(area, black(0.3));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintHint(painter);
    paintSelection(painter);
}

void AreaOverlay::paintHint(QPainter& painter) const
{
    if (!hint_ || (start_ && current_))
        return;
    painter.setFont(overlayFont(15));
    const QFontMetricsF metrics(painter.font());
    const double w = metrics.horizontalAdvance(*hint_);
    const double h = metrics.height();
    // Centred, its top edge 64 points below the top of the screen.
    const QRectF box(width() / 2.0 - w / 2 - 16, 64, w + 32, h + 16);
    painter.fillRect(box, black(0.6));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(box.x() + 16, box.y() + 8, w, h), Qt::AlignLeft | Qt::AlignVCenter, *hint_);
}

void AreaOverlay::paintSelection(QPainter& painter) const
{
    if (!start_ || !current_)
        return;
    const Rect r = CapturePixels::dragRect(*start_, *current_);
    const QRectF l = localRect(r);

    // The screen shows through undimmed inside the selection.
    if (hasBackdrop()) {
        paintBackdrop(painter, l);
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(l, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    QPen dashed(Qt::white, 1);
    dashed.setDashPattern({6, 4});
    dashed.setDashOffset(0);
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(l.adjusted(0.5, 0.5, -0.5, -0.5));

    // Just right of the selection, level with its bottom edge.
    const QString label = sizeLabel(r);
    painter.setFont(labelFont());
    const QFontMetricsF metrics(labelFont());
    const QRectF box(l.right() + 6, l.bottom() - metrics.height(), metrics.horizontalAdvance(label), metrics.height());
    painter.fillRect(box, black(0.6));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);
}

QRect AreaOverlay::damage() const
{
    if (!start_ || !current_)
        return {};
    const QRectF l = localRect(CapturePixels::dragRect(*start_, *current_));
    const QFontMetricsF metrics(labelFont());
    const QRectF label(l.right() + 6, l.bottom() - metrics.height(), metrics.horizontalAdvance(sizeLabel(
                           CapturePixels::dragRect(*start_, *current_))) + 2, metrics.height());
    return l.united(label).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void AreaOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QRect before = damage();
    const auto p = globalPoint(event->globalPosition());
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
    current_ = globalPoint(event->globalPosition());
    update(before.united(damage()));
}

void AreaOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    current_ = globalPoint(event->globalPosition());
    if (!finish_)
        return;
    auto finish = std::move(finish_);
    finish_ = nullptr;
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
