#pragma once

#include "pins/PinServices.h"
#include "screens/Screens.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace Platform {
class ActiveWindowWatch;
}

namespace Quilmo {

class PinPanel;

// The images pinned on screen, shared by the controller and every editor. It also remembers
// the window of another program that was active last, so focus can go back there when nothing
// of ours needs the keyboard.
class PinnedImages : public QObject {
    Q_OBJECT
public:
    explicit PinnedImages(QObject* parent = nullptr);
    PinnedImages(PinServices pinServices, FocusServices focusServices, QObject* parent = nullptr);
    ~PinnedImages() override;

    // The screen may be null: the primary screen is used then.
    void pin(const QImage& image, const Platform::ScreenInfo* screen);
    // The open pin windows, oldest first.
    QList<QWidget*> panels() const;
    // Hands activation back to the window that was active before, unless a titled window of
    // ours is visible or another program is already in front.
    void returnFocusIfIdle();

    // The last active window of another program, 0 when none is known.
    std::uint32_t lastOtherApp() const { return lastOtherApp_; }
    // Another program's window became active.
    void noteActivated(std::uint32_t window);

private:
    static bool titledWindowVisible();

    PinServices pinServices_;
    FocusServices focus_;
    QList<QPointer<PinPanel>> panels_;
    std::uint32_t lastOtherApp_ = 0;
    Platform::ActiveWindowWatch* watch_ = nullptr;
};

} // namespace Quilmo
