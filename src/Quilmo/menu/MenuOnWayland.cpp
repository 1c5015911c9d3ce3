#include "menu/MenuOnWayland.h"

#include <QGuiApplication>

namespace Quilmo::MenuOnWayland {

namespace {
// Qt on Wayland itself, not through XWayland, where popups are placed as anywhere else.
bool nativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace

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
}

} // namespace Quilmo::MenuOnWayland
