#include "capture/CaptureOverlay.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace Quilmo {

CaptureOverlay::CaptureOverlay(const Platform::ScreenInfo& screen, bool translucent)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint),
      screen_(screen), translucent_(translucent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_NoSystemBackground, true);
    if (translucent_)
        setAttribute(Qt::WA_TranslucentBackground, true);
    else
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Lumzo"));
    setGeometry(screen_.qtGeometry);
}

CaptureOverlay::~CaptureOverlay()
{
    releaseKeyboard();
}

void CaptureOverlay::setBackdrop(QImage still)
{
    backdrop_ = std::move(still);
    if (!backdrop_.isNull())
        backdrop_.setDevicePixelRatio(screen_.scale);
    update();
}

void CaptureOverlay::showOverScreen()
{
    if (left_)
        return;
    if (!windowHandle())
        create();
    if (screen_.qscreen && windowHandle())
        windowHandle()->setScreen(screen_.qscreen);
    setGeometry(screen_.qtGeometry);
    show();
    raise();
}

void CaptureOverlay::takeKeyboard()
{
    if (left_ || !isVisible())
        return;
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Releasing first makes a second call a real new grab: another client may have taken it.
    releaseKeyboard();
    grabKeyboard();
}

void CaptureOverlay::leave()
{
    left_ = true;
    releaseKeyboard();
    if (isVisible() && leaveNotice_)
        leaveNotice_(static_cast<std::uint32_t>(internalWinId()));
    hide();
}

QuilmoCore::Point CaptureOverlay::globalPoint(QPointF qtGlobal)
{
    return Platform::Screens::toGlobal(qtGlobal, Platform::Screens::primaryQtGeometry());
}

QRectF CaptureOverlay::localRect(const QuilmoCore::Rect& global) const
{
    const QRectF qt = Platform::Screens::rectFromGlobal(global, Platform::Screens::primaryQtGeometry());
    return qt.translated(-QPointF(geometry().topLeft()));
}

void CaptureOverlay::paintBackdrop(QPainter& painter, const QRectF& area) const
{
    if (backdrop_.isNull()) {
        if (!translucent_)
            painter.fillRect(area, Qt::black);
        return;
    }
    const qreal s = backdrop_.devicePixelRatio();
    const QRectF source(area.x() * s, area.y() * s, area.width() * s, area.height() * s);
    painter.drawImage(area, backdrop_, source);
}

} // namespace Quilmo
