/*
 * Opens a window for each image pinned and remembers which window of another program was last in
 * front. Pins are held through guarded pointers and take themselves off the list when they close.
 * When a save ends, the pin's callback leads to returnFocusIfIdle, which reactivates the
 * remembered window if nothing else has a claim to the keyboard.
 */
#include "pins/PinnedImages.h"

#include "focus/ActiveWindowWatch.h"
#include "log/Log.h"
#include "pins/PinGeometry.h"
#include "pins/PinPanel.h"

#include <QApplication>

namespace Quilmo {

namespace Geometry = QuilmoCore::PinGeometry;

PinnedImages::PinnedImages(QObject* parent) : PinnedImages({}, {}, parent) {}

// Only the focus hooks are completed here; the pin services are kept as passed, gaps included, and
// handed to each new pin.
PinnedImages::PinnedImages(PinServices pinServices, FocusServices focusServices, QObject* parent)
    : QObject(parent), pinServices_(std::move(pinServices)), focus_(withDefaults(std::move(focusServices)))
{
    // Gives focus a place to return to before the first activation has been reported.
    const std::uint32_t front = focus_.activeWindow();
    if (front != 0 && !focus_.isOwnWindow(front))
        lastOtherApp_ = front;
    if (focus_.watchActivations) {
        watch_ = new Platform::ActiveWindowWatch(this);
        connect(watch_, &Platform::ActiveWindowWatch::otherWindowActivated, this, &PinnedImages::noteActivated);
    }
}

PinnedImages::~PinnedImages()
{
    // Pins are windows of their own; they go with the manager.
    for (const QPointer<PinPanel>& panel : std::as_const(panels_))
        if (panel) {
            // Cleared before the deletion, as weakSelf is still valid in this destructor: a
            // callback from the dying pin could otherwise change panels_ while the loop walks it.
            panel->onClose = nullptr;
            panel->onSaveFinished = nullptr;
            delete panel.data();
        }
}

void PinnedImages::noteActivated(std::uint32_t window)
{
    // Our own windows and 0 leave the memory alone, so clicking a pin does not lose the window to
    // go back to.
    if (window != 0 && !focus_.isOwnWindow(window)) {
        lastOtherApp_ = window;
        qCDebug(Platform::Log::pins) << "focus goes back to window" << window;
    }
}

void PinnedImages::pin(const QImage& image, const Platform::ScreenInfo* screen)
{
    if (image.isNull())
        return;
    std::optional<Platform::ScreenInfo> chosen;
    if (screen) {
        chosen = *screen;
    } else {
        const auto screens = Platform::Screens::list();
        if (screens.empty())
            return;
        chosen = screens.front();
    }
    // A screen that reports no usable area falls back to its whole frame.
    const QuilmoCore::Rect visible = chosen->visibleFrame.isEmpty() ? chosen->frame : chosen->visibleFrame;
    const QuilmoCore::Size natural =
        Geometry::naturalSize({double(image.width()), double(image.height())}, chosen->scale);
    // The count is taken before this pin is added, so the first pin passes 0 and the second 1.
    const QuilmoCore::Rect frame = Geometry::startFrame(natural, visible, int(panels_.size()));

    auto* panel = new PinPanel(image, natural, frame, pinServices_);
    // The callbacks hold weak pointers because the pin has no parent and either side may be
    // destroyed first.
    QPointer<PinnedImages> weakSelf(this);
    QPointer<PinPanel> weakPanel(panel);
    panel->onClose = [weakSelf, weakPanel] {
        if (!weakSelf || !weakPanel)
            return;
        weakSelf->panels_.removeAll(weakPanel);
    };
    panel->onSaveFinished = [weakSelf] {
        if (weakSelf)
            weakSelf->returnFocusIfIdle();
    };
    panels_.append(weakPanel);
    panel->show();
    panel->raise();
}

QList<QWidget*> PinnedImages::panels() const
{
    QList<QWidget*> list;
    for (const QPointer<PinPanel>& panel : panels_)
        if (panel)
            list << panel.data();
    return list;
}

bool PinnedImages::titledWindowVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows) {
        if (!w->isVisible() || !w->isWindow())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
            continue;
        // Pins, overlays and the tray icon are frameless and do not count.
        if (w->windowFlags().testFlag(Qt::FramelessWindowHint) ||
            w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            continue;
        return true;
    }
    return false;
}

// Gives up at the first reason to leave focus alone, and activates only a window that still
// exists.
void PinnedImages::returnFocusIfIdle()
{
    if (titledWindowVisible())
        return;
    // Another program is in front already; none at all counts as ours.
    const std::uint32_t front = focus_.activeWindow();
    if (front != 0 && !focus_.isOwnWindow(front))
        return;
    if (lastOtherApp_ == 0 || !focus_.windowExists(lastOtherApp_))
        return;
    qCDebug(Platform::Log::pins) << "handing focus back to window" << lastOtherApp_;
    focus_.activate(lastOtherApp_);
    // Comes after the activation, so that a running selection gets the keyboard last.
    focus_.keepKeyboard();
}

} // namespace Quilmo
