#pragma once

#include "geometry/Geometry.h"
#include "screens/Screens.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Quilmo {

// One full-screen overlay of the area selector or the window picker: frameless, above every
// window (panels and docks included), never in the taskbar. With a compositor it is
// translucent; without one, X11 has no translucency, so it paints a still of its screen taken
// just before it appeared and both cases look the same.
class CaptureOverlay : public QWidget {
    Q_OBJECT
public:
    CaptureOverlay(const Platform::ScreenInfo& screen, bool translucent);
    ~CaptureOverlay() override;

    const Platform::ScreenInfo& screen() const { return screen_; }
    void setBackdrop(QImage still);
    bool hasBackdrop() const { return !backdrop_.isNull(); }
    const QImage& backdrop() const { return backdrop_; }

    void showOverScreen();
    // Raise, activate and take the keyboard, so Escape reaches us whatever had the focus.
    void takeKeyboard();
    // Off the screen for good; the overlay is deleted later.
    void leave();
    bool hasLeft() const { return left_; }
    // Told the window id when a shown overlay leaves, for the grab that follows to wait for.
    void setLeaveNotice(std::function<void(std::uint32_t)> notice) { leaveNotice_ = std::move(notice); }

protected:
    // Global point (points, y up) of a pointer event's position in this overlay.
    QuilmoCore::Point globalPoint(QPointF local) const;
    // A global rectangle in this widget's coordinates.
    QRectF localRect(const QuilmoCore::Rect& global) const;
    void paintBackdrop(QPainter& painter, const QRectF& area) const;
    bool translucent() const { return translucent_; }

private:
    Platform::ScreenInfo screen_;
    bool translucent_;
    QImage backdrop_;
    bool left_ = false; // once left, an overlay never shows again
    std::function<void(std::uint32_t)> leaveNotice_;
};

} // namespace Quilmo
