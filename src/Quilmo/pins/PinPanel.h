#pragma once

#include "geometry/Geometry.h"
#include "pins/PinServices.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

namespace Quilmo {

// The round close button in a pin's top-right corner; it answers the first click even when
// the pin is not the active window.
class PinCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PinCloseButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// One pinned image: a frameless window above all others, on every desktop, out of the
// taskbar. Frames are in global y-up points; the image is drawn at full resolution, so at
// natural size every image pixel is one device pixel.
class PinPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFlashMs = 1200;
    static constexpr double kDragThreshold = 3;

    PinPanel(QImage image, QuilmoCore::Size natural, const QuilmoCore::Rect& frame, PinServices services);

    std::function<void()> onClose;        // the pin is about to close
    std::function<void()> onSaveFinished; // a save attempt ended, however it ended

    const QImage& image() const { return image_; }
    QuilmoCore::Size natural() const { return natural_; }
    // The pin's frame in global space.
    QuilmoCore::Rect frame() const;
    void setFrame(const QuilmoCore::Rect& frame);

    void copyImage();
    void saveImage();
    void zoomBy(double factor, QuilmoCore::Point anchor);
    void showActualSize();
    void flash(const QString& text);
    void fail();

    // The feedback text while it shows, for tests and accessibility.
    QString message() const { return message_->isVisible() ? message_->text().trimmed() : QString(); }
    bool closeButtonVisible() const { return closeButton_->isVisible(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    bool event(QEvent*) override;

private:
    struct DragStart {
        QPointF pointer; // Qt's global logical space
        QPoint origin;
    };
    struct ResizeStart {
        QPointF pointer; // Qt's global logical space
        QRect geometry;
        Qt::Edges edges;
    };
    void press(QMouseEvent* event, int clicks);
    QuilmoCore::Rect visibleFrameOfMyScreen() const;
    // Encodes off the main thread: a 4K PNG takes a third of a second. `done` runs on the main
    // thread even when the pin has closed meanwhile.
    void encodePng(std::function<void(std::optional<QByteArray>)> done) const;

    QImage image_;
    QuilmoCore::Size natural_;
    PinServices services_;
    // The frame last set, kept in doubles so repeated zooms do not drift by rounding.
    QuilmoCore::Rect frame_;
    PinCloseButton* closeButton_ = nullptr;
    QLabel* message_ = nullptr;
    std::optional<DragStart> dragStart_;
    std::optional<ResizeStart> resizeStart_;
    bool moved_ = false;
    int clicks_ = 0;
    bool closed_ = false;
};

} // namespace Quilmo
