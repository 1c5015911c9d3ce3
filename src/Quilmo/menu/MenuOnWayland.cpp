#include "menu/MenuOnWayland.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

namespace Quilmo::MenuOnWayland {

namespace {
// Closes the menu's window when another window takes the keyboard.
class CloseOnLeaving final : public QObject {
public:
    explicit CloseOnLeaving(QMenu& menu) : QObject(&menu), menu_(menu) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &menu_ && event->type() == QEvent::WindowDeactivate && menu_.isVisible())
            // After the event: a row's own click may be what is on its way.
            QTimer::singleShot(0, &menu_, [menu = &menu_] {
                if (!menu->isActiveWindow())
                    menu->close();
            });
        return false;
    }

private:
    QMenu& menu_;
};
} // namespace

bool nativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void fitAsWindow(QMenu& menu)
{
    if (!nativeWayland())
        return;
    // The rows are settled by the menu's refresh on opening, connected before this: the size
    // is taken after it, just before the window is made.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [m = &menu] {
        m->setMinimumSize(0, 0);
        m->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m->adjustSize();
        m->setFixedSize(m->sizeHint());
    });
    menu.installEventFilter(new CloseOnLeaving(menu));
}

} // namespace Quilmo::MenuOnWayland
