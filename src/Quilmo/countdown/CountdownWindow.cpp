#include "countdown/CountdownWindow.h"

#include "capture/TabularDigits.h"
#include "desktop/ClickThrough.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <cmath>

namespace Quilmo {

namespace {

QPainterPath roundedSquare()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, CountdownWindow::side, CountdownWindow::side), CountdownWindow::cornerRadius,
                        CountdownWindow::cornerRadius);
    return path;
}

} // namespace

QRect CountdownWindow::geometryOn(const Platform::ScreenInfo& screen)
{
    // Centre in global space, then into Qt's space through the screen's own two frames (the
    // same rectangle in both), which needs no knowledge of the primary screen.
    const QuilmoCore::Rect& f = screen.frame;
    const double globalX = f.midX() - side / 2.0;
    const double globalTop = f.midY() + side / 2.0;
    const double qtX = screen.qtGeometry.x() + (globalX - f.minX());
    const double qtY = screen.qtGeometry.y() + (f.maxY() - globalTop);
    return QRect(static_cast<int>(std::lround(qtX)), static_cast<int>(std::lround(qtY)), side, side);
}

CountdownWindow::CountdownWindow(qint64 seconds, const Platform::ScreenInfo& screen, std::function<void()> done)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      remaining_(seconds), done_(std::move(done))
{
    setObjectName(QStringLiteral("countdown"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    const QRect where = geometryOn(screen);
    const bool blended = Platform::Screens::blendsWindows();
    if (screen.qscreen) {
        setScreen(screen.qscreen);
        if (!blended) {
            // No blending without a compositor: keep a picture of what lies beneath and darken
            // that, and cut the corners off with a window shape.
            const QRect local = where.translated(-screen.qtGeometry.topLeft());
            backdrop_ = screen.qscreen->grabWindow(0, local.x(), local.y(), side, side);
        }
    }
    if (!blended)
        setMask(QRegion(roundedSquare().toFillPolygon().toPolygon()));

    // A fixed size also has a tiling Wayland compositor float it (centred) rather than tile it;
    // no Wayland client may place its windows.
    setFixedSize(where.size());
    setGeometry(where);
    show();
    raise();
    Platform::ClickThrough::apply(this);

    // A countdown still running when the program quits has no one left to answer.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { delete this; });

    timer_.setInterval(tickMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CountdownWindow::tick);
    timer_.start();
}

CountdownWindow::~CountdownWindow() = default;

void CountdownWindow::tick()
{
    if (finished_)
        return;
    --remaining_;
    if (remaining_ < 1) {
        finish();
        return;
    }
    update();
}

void CountdownWindow::finish()
{
    finished_ = true;
    timer_.stop();
    hide();
    QTimer::singleShot(settleMs, this, [this] {
        // Taken out first: the callback may start another countdown or close the program.
        auto done = std::move(done_);
        done_ = nullptr;
        deleteLater();
        if (done)
            done();
    });
}

void CountdownWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!backdrop_.isNull())
        p.drawPixmap(rect(), backdrop_);
    p.fillPath(roundedSquare(), QColor::fromRgbF(0, 0, 0, 0.65f));

    QFont font = this->font();
    font.setPixelSize(fontPixels);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    p.setFont(font);
    p.setPen(Qt::white);
    // Digits of one width: "10" to "9" to "1" stays centred without jumping.
    const QFontMetricsF metrics(font);
    const QString shown = text();
    const qreal width = TabularDigits::width(metrics, shown);
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    TabularDigits::draw(p, QPointF((this->width() - width) / 2, baseline), shown);
}

} // namespace Quilmo
