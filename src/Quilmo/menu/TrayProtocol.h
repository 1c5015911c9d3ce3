#pragma once

#include <QIcon>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <functional>

class QSystemTrayIcon;

namespace Quilmo::TrayProtocol {

// Whether a StatusNotifierItem host is on the session bus. Qt then exports the tray icon over
// the bus; without one it docks the icon in an XEmbed tray.
bool statusNotifierHostPresent();

// The icon the bus exports: the installed symbolic icon by its theme name, which hosts draw in
// the panel's own colours; `drawn` when the theme does not have it (an uninstalled build).
QIcon busIcon(const QIcon& drawn);

// A plain copy of `menu` for hosts that draw the item's menu themselves: the same rows and
// submenus, in the same order, sharing their state. Rows drawn by widgets are left out (hosts
// drop them), and each hidden row whose object name is in `standIns` gets a visible row that
// triggers it, so the host's menu keeps a way to reach it.
// The copy is owned by `menu`.
QMenu* busMenu(QMenu& menu, const QStringList& standIns);

// Where a StatusNotifierItem host runs: gives `icon` the themed icon and the copy of `menu`,
// refreshed by `willOpen` each time the host opens it. A left click still opens `menu` itself.
// Nothing changes for an XEmbed tray, which shows our own menu only.
void exportOverBus(QSystemTrayIcon& icon, QMenu& menu, const QStringList& standIns, std::function<void()> willOpen);

} // namespace Quilmo::TrayProtocol
