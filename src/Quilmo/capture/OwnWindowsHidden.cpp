/*
 * Hides the program's visible windows on construction and remembers how each one stood, then shows
 * them again on restore or, at the latest, on destruction.
 */
#include "capture/OwnWindowsHidden.h"

#include <QApplication>

namespace Quilmo {

OwnWindowsHidden::OwnWindowsHidden()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible())
            continue;
        // Menus and tooltips close on their own; the tray icon is embedded in the panel and is
        // not over the screen's content.
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool && type != Qt::Sheet)
            continue;
        if (w->inherits("QSystemTrayIconSys"))
            continue;
        // Recorded before hiding, because a hidden window is no longer the active one.
        hidden_.push_back({w, w->geometry(), w->isActiveWindow(), static_cast<std::uint32_t>(w->internalWinId()),
                           Platform::WindowHints::placementOf(w)});
        w->hide();
    }
}

std::vector<std::uint32_t> OwnWindowsHidden::ids() const
{
    std::vector<std::uint32_t> list;
    // A window without a native id gives the grab nothing to wait for.
    for (const Entry& e : hidden_)
        if (e.id)
            list.push_back(e.id);
    return list;
}

OwnWindowsHidden::~OwnWindowsHidden()
{
    restore();
}

void OwnWindowsHidden::restore()
{
    QWidget* active = nullptr;
    for (Entry& e : hidden_) {
        // The window may have been deleted while it was hidden.
        if (!e.window)
            continue;
        e.window->setGeometry(e.geometry);
        Platform::WindowHints::restorePlacement(e.window, e.placement);
        e.window->show();
        if (e.active)
            active = e.window;
    }
    // Emptied so that the destructor does nothing after an explicit restore.
    hidden_.clear();
    // Done after every window is shown, so that none shown later covers the one that was active.
    if (active) {
        active->raise();
        active->activateWindow();
    }
}

} // namespace Quilmo
