/*
 * Keeps an image in a frameless window on top of the others, where it can be dragged, resized by
 * its edges, zoomed, copied and saved. Resizing, zooming and actual size work out a new global
 * rectangle and apply it with setFrame. Dragging moves the window directly, and frame() notices
 * that when the next change asks for the current place. A mouse press records the start of a
 * resize or of a drag, and the move and release handlers act on that record. Copying and saving
 * encode the PNG on another thread and go on in callbacks that do not need the pin to exist.
 */
#include "pins/PinPanel.h"

#include "files/FileNames.h"

#include "common/Texts.h"
#include "pins/PinGeometry.h"
#include "pins/PinResize.h"
#include "screens/Screens.h"
#include "x11/WindowHints.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFutureWatcher>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QWheelEvent>
#include <QtConcurrent>
#include <cmath>

namespace Quilmo {

using QuilmoCore::Point;
using QuilmoCore::Rect;
using QuilmoCore::tx;
using QuilmoCore::txStr;
namespace Geometry = QuilmoCore::PinGeometry;

namespace {
constexpr int kCloseSize = 24;
constexpr double kCornerRadius = 8;
constexpr int kCloseMargin = 6;

// The geometry code works in global coordinates and the widgets in Qt's. These helpers convert
// between them and ask for the primary screen's geometry on each call, so a changed screen layout
// is taken into account.
QRectF toQt(const Rect& global)
{
    return Platform::Screens::rectFromGlobal(global, Platform::Screens::primaryQtGeometry());
}
Rect fromQt(const QRectF& qt)
{
    return Platform::Screens::rectToGlobal(qt, Platform::Screens::primaryQtGeometry());
}
Point pointFromQt(QPointF qt)
{
    return Platform::Screens::toGlobal(qt, Platform::Screens::primaryQtGeometry());
}

// Runs on a worker thread and touches nothing but its argument. The result is empty when the
// encoder fails.
std::optional<QByteArray> pngOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}
} // namespace

PinCloseButton::PinCloseButton(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(kCloseSize, kCloseSize);
    setCursor(Qt::ArrowCursor);
    setToolTip(tx("Fechar"));
    setAccessibleName(tx("Fechar"));
    // A click on the button must not take the keyboard focus from the pin, which handles Escape,
    // copy and save itself.
    setFocusPolicy(Qt::NoFocus);
}

void PinCloseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawEllipse(rect());
    // The filled circle with a cross, drawn rather than taken from an icon theme that may lack it.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
    QPen pen(QColor(0, 0, 0, 200), 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // An inset of 8.5 in a 24 pixel button leaves a 7 pixel box for the cross, inside the white
    // disc of 18 pixels.
    const QRectF cross = QRectF(rect()).adjusted(8.5, 8.5, -8.5, -8.5);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

PinPanel::PinPanel(QImage image, QuilmoCore::Size natural, const Rect& frame, PinServices services)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      // Painted often while zooming: in the raster engine's fastest formats.
      image_(
          image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)),
      natural_(natural), services_(withDefaults(std::move(services)))
{
    // Closing the pin deletes it, so callbacks that may run later hold it by QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown without taking focus from the program in front; a click makes it active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Promises that paintEvent covers every pixel, so Qt does not clear the background first.
    // Painting must keep that promise, or old content would show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(tx("Imagem fixada"));
    setWindowTitle(tx("Imagem fixada"));
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over an edge.
    setMouseTracking(true);

    closeButton_ = new PinCloseButton(this);
    closeButton_->hide();
    connect(closeButton_, &QAbstractButton::clicked, this, &QWidget::close);

    message_ = new QLabel(this);
    QFont font = message_->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    message_->setFont(font);
    message_->setAlignment(Qt::AlignCenter);
    message_->setStyleSheet(QStringLiteral("color: white; background-color: rgba(0, 0, 0, 178); padding: 4px;"));
    message_->hide();

    const Rect start = frame;
    // The limit is 60 a side, or less when the pin starts smaller: a frame of 200 × 30 gets a
    // minimum of 60 × 30. A fixed 60 would make Qt enlarge such a pin.
    setMinimumSize(std::max(1, int(std::min(60.0, start.width()))), std::max(1, int(std::min(60.0, start.height()))));
    // Must follow the creation of the button and the label, because resizeEvent moves both.
    setFrame(start);
    Platform::WindowHints::floatOnAllDesktops(this);
}

Rect PinPanel::frame() const
{
    // The window manager or the user may have moved the window since the last frame we set.
    const QRectF expected = toQt(frame_);
    // Up to one pixel of difference is put down to rounding, and the exact stored frame is
    // returned. With an expected x of 100.4, a window at 101 still matches, while one at 102 has
    // been moved and its real geometry is converted. Returning the rounded geometry each time
    // would let small errors add up over many zoom steps.
    const QRect actual = geometry();
    if (std::abs(expected.x() - actual.x()) <= 1 && std::abs(expected.y() - actual.y()) <= 1 &&
        std::abs(expected.width() - actual.width()) <= 1 && std::abs(expected.height() - actual.height()) <= 1)
        return frame_;
    return fromQt(QRectF(actual));
}

void PinPanel::setFrame(const Rect& frame)
{
    // The exact frame is kept and only the window is rounded. A width that converts to 300.6 makes
    // a window of 301 pixels, but the next zoom goes on from the fraction. Neither side of the
    // window goes below one pixel.
    frame_ = frame;
    const QRectF qt = toQt(frame);
    setGeometry(QRect(QPoint(int(std::lround(qt.x())), int(std::lround(qt.y()))),
                      QSize(std::max(1, int(std::lround(qt.width()))), std::max(1, int(std::lround(qt.height()))))));
    update();
}

void PinPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Without a compositor a window cannot be see-through: transparent parts show on white.
    if (image_.hasAlphaChannel())
        p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 64), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset puts the one pixel line on pixel centres, so it is sharp and none of it
    // falls outside the window.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

void PinPanel::resizeEvent(QResizeEvent*)
{
    // Rounded corners by shape, which needs no compositor.
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask cuts the corners for the mouse as well as for painting: a click there does not
    // reach the pin. It has to be rebuilt at each size, as a mask does not scale with its window.
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
    closeButton_->move(width() - kCloseSize - kCloseMargin, kCloseMargin);
    message_->adjustSize();
    message_->move((width() - message_->width()) / 2, (height() - message_->height()) / 2);
}

// The deletion after a close is deferred, so a second close can still arrive. The flag keeps
// onClose from running twice.
void PinPanel::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        if (onClose)
            onClose();
    }
    event->accept();
}

void PinPanel::enterEvent(QEnterEvent*)
{
    closeButton_->show();
}
void PinPanel::leaveEvent(QEvent*)
{
    closeButton_->hide();
}

void PinPanel::press(QMouseEvent* event, int clicks)
{
    if (event->button() != Qt::LeftButton)
        return;
    // An edge takes precedence over a drag. Pointer positions are stored in global coordinates,
    // because local ones shift as the window moves under the pointer.
    if (const Qt::Edges edges = PinResize::edgesAt(event->position().toPoint(), size())) {
        resizeStart_ = ResizeStart{event->globalPosition(), geometry(), edges};
        dragStart_.reset();
        return;
    }
    dragStart_ = DragStart{event->globalPosition(), pos()};
    moved_ = false;
    clicks_ = clicks;
}

void PinPanel::mousePressEvent(QMouseEvent* event)
{
    press(event, 1);
}
// Qt sends this event in place of the second press. It has to record a drag start too, or the
// release that follows would find none and ignore the double click.
void PinPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    press(event, 2);
}

void PinPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (resizeStart_ && (event->buttons() & Qt::LeftButton)) {
        // The largest size is the natural size times the greatest zoom, with neither side above
        // maxSide.
        const QSize maximum(int(std::min(Geometry::maxSide, natural_.width * Geometry::maxZoom)),
                            int(std::min(Geometry::maxSide, natural_.height * Geometry::maxZoom)));
        // Works from the geometry at the press and the whole travel since then, not from the
        // previous step, so rounding does not build up during the resize.
        const QRect next = PinResize::resized(resizeStart_->geometry, resizeStart_->edges,
                                              event->globalPosition() - resizeStart_->pointer,
                                              QSizeF(natural_.width, natural_.height), minimumSize(), maximum);
        setFrame(fromQt(QRectF(next)));
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        setCursor(PinResize::cursorFor(PinResize::edgesAt(event->position().toPoint(), size())));
    if (!dragStart_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->globalPosition() - dragStart_->pointer;
    // The distance is measured in a straight line: 3 across and 4 down count as 5. Once set,
    // moved_ stays set, so a drag that comes back to its start is not taken for a click.
    if (!moved_ && std::hypot(delta.x(), delta.y()) > kDragThreshold)
        moved_ = true;
    // Leaves frame_ as it was; frame() picks up the new place from the window's geometry.
    if (moved_)
        move(dragStart_->origin + delta.toPoint());
}

void PinPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && resizeStart_) {
        resizeStart_.reset();
        return;
    }
    if (event->button() != Qt::LeftButton || !dragStart_)
        return;
    // What remains is the end of a drag or a click. A drag needs nothing more. A first click
    // brings the pin to the front with the keyboard focus, and the release of a double click sets
    // the actual size.
    dragStart_.reset();
    if (moved_)
        return;
    if (clicks_ == 2) {
        showActualSize();
    } else {
        activateWindow();
        raise();
        setFocus(Qt::MouseFocusReason);
    }
}

void PinPanel::wheelEvent(QWheelEvent* event)
{
    // Touchpads give precise pixel deltas; a mouse wheel gives notches of 120.
    const double factor =
        !event->pixelDelta().isNull() ? 1 + event->pixelDelta().y() * 0.01 : 1 + event->angleDelta().y() / 120.0 * 0.05;
    // One notch up gives 1 + 120 / 120 × 0.05 = 1.05, one down 0.95. A pixel delta of -100 or less
    // makes the factor zero or negative, which is no usable scale, so that event changes nothing.
    if (factor > 0)
        zoomBy(factor, pointFromQt(event->globalPosition()));
    event->accept();
}

bool PinPanel::event(QEvent* event)
{
    // QWidget has no handler of its own for native gestures, so a pinch is picked out here. Its
    // value is the relative change: 0.1 becomes a factor of 1.1. Other gestures go on to the base
    // class.
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            const double factor = 1 + gesture->value();
            if (factor > 0)
                zoomBy(factor, pointFromQt(gesture->globalPosition()));
            return true;
        }
    }
    return QWidget::event(event);
}

void PinPanel::zoomBy(double factor, Point anchor)
{
    // Starts from frame() and not from frame_, so a pin dragged since the last zoom does not jump
    // back to its old place.
    setFrame(Geometry::zoomed(frame(), factor, anchor, natural_));
}

void PinPanel::showActualSize()
{
    setFrame(Geometry::actualSize(frame(), natural_, visibleFrameOfMyScreen()));
}

// The screen holding the pin's centre counts as its own. When the centre lies on none, the first
// screen is used, and without any screen the pin's current frame stands in.
Rect PinPanel::visibleFrameOfMyScreen() const
{
    const Rect current = frame();
    const auto screens = Platform::Screens::list();
    if (const auto* screen = Platform::Screens::screenContaining(screens, {current.midX(), current.midY()}))
        return screen->visibleFrame;
    if (!screens.empty())
        return screens.front().visibleFrame;
    return current;
}

void PinPanel::keyPressEvent(QKeyEvent* event)
{
    // Qt marks keys of the numeric keypad with a modifier of their own, which would defeat the
    // exact comparisons below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        close();
    } else if (event->matches(QKeySequence::Copy) || (mods == Qt::ControlModifier && event->key() == Qt::Key_C)) {
        copyImage();
    } else if (event->matches(QKeySequence::Save) || (mods == Qt::ControlModifier && event->key() == Qt::Key_S)) {
        saveImage();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void PinPanel::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tx("Copiar"), this, &PinPanel::copyImage);
    menu.addAction(tx("Salvar…"), this, &PinPanel::saveImage);
    menu.addSeparator();
    menu.addAction(tx("Fechar"), this, &QWidget::close);
    menu.exec(event->globalPos());
}

void PinPanel::encodePng(std::function<void(std::optional<QByteArray>)> done) const
{
    // Owned by the application, not the pin: closing the pin must not drop the answer.
    auto* watcher = new QFutureWatcher<std::optional<QByteArray>>(QCoreApplication::instance());
    // The watcher is also the context, so `done` runs on the watcher's thread and not on the
    // encoding one. It is connected before setFuture so that an encoding that finishes at once is
    // not missed.
    connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    // Captures the image by value. QImage shares its pixels, so this costs little and stays valid
    // after the pin is deleted.
    watcher->setFuture(QtConcurrent::run([image = image_] { return pngOf(image); }));
}

void PinPanel::copyImage()
{
    // A copy asked for is done even when the pin closes before its PNG is ready.
    QPointer<PinPanel> weak(this);
    // Copied because services_ is destroyed with the pin, while the callback may run later. With
    // the pin gone, a failure can only beep, as there is no window left for the message.
    const PinServices services = services_;
    encodePng([weak, services](std::optional<QByteArray> png) {
        if (!png) {
            weak ? weak->fail() : services.beep();
            return;
        }
        services.copyPng(*png);
        if (weak)
            weak->flash(tx("Copiado ✓"));
    });
}

void PinPanel::saveImage()
{
    // The save outlives the pin: closed while it encodes or while the dialog is up, the image is
    // still offered for saving, a failure is still told, and the focus still goes back.
    QPointer<PinPanel> weak(this);
    const PinServices services = services_;
    const std::function<void()> finished = onSaveFinished;
    encodePng([weak, services, finished](std::optional<QByteArray> png) {
        if (!png) {
            weak ? weak->fail() : services.beep();
            return;
        }
        services.chooseSavePath(QuilmoCore::FileNames::screenshot(QDateTime::currentDateTime()),
                                [weak, services, png = *png, finished](std::optional<QString> path) {
                                    // An empty path means that no file was chosen: nothing is
                                    // written and nothing is reported.
                                    if (path) {
                                        // QSaveFile writes to a temporary file and replaces the
                                        // target at commit, so a failed save leaves an existing
                                        // file as it was. Comparing the byte count catches a short
                                        // write.
                                        QSaveFile file(*path);
                                        const bool ok = file.open(QIODevice::WriteOnly) &&
                                                        file.write(png) == png.size() && file.commit();
                                        if (weak)
                                            ok ? weak->flash(tx("Salvo ✓")) : weak->fail();
                                        else if (!ok)
                                            services.saveFailed(*path);
                                    }
                                    // Runs once a path has been chosen or declined, whether or not
                                    // the file could be written.
                                    if (finished)
                                        finished();
                                });
    });
}

void PinPanel::fail()
{
    services_.beep();
    flash(tx("Não deu certo"));
}

void PinPanel::flash(const QString& text)
{
    const QString padded = QStringLiteral("  ") + text + QStringLiteral("  ");
    message_->setText(padded);
    // The label takes its new size first, because centring it depends on its width.
    message_->adjustSize();
    message_->move((width() - message_->width()) / 2, (height() - message_->height()) / 2);
    message_->show();
    message_->raise();
    QPointer<QLabel> label(message_);
    // Earlier timers are not stopped, so each one compares the text. If the message for a save
    // replaces the one for a copy, the copy's timer finds another text and leaves it up.
    QTimer::singleShot(kFlashMs, this, [label, padded] {
        if (label && label->text() == padded)
            label->hide();
    });
}

} // namespace Quilmo
