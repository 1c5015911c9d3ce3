#include "capture/CaptureOverlay.h"

#include "session/SessionKind.h"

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
    // No Wayland client may place its windows: full screen on its output is the one way to
    // cover exactly that screen (and above the panels).
    if (Platform::SessionKind::qtOnWayland()) {
        showFullScreen();
        return;
    }
    show();
    raise();
}

void CaptureOverlay::takeKeyboard()
{
    if (left_ || !isVisible())
        return;
    // Wayland has no keyboard grabs and no activation without the compositor's token: the
    // compositor gives the keyboard to the overlay it just mapped or the pointer is over.
    if (Platform::SessionKind::qtOnWayland()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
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

QuilmoCore::Point CaptureOverlay::globalPoint(QPointF local) const
{
    // From the overlay's own screen rather than the event's global position: a Wayland client
    // does not know where its windows are, only that this one covers that screen.
    return Platform::Screens::toGlobal(QPointF(screen_.qtGeometry.topLeft()) + local,
                                       Platform::Screens::primaryQtGeometry());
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
