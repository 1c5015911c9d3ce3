/*
 * Fits the tray icon and its menu to a desktop that shows them over the session bus. exportOverBus
 * first asks whether a tray host is registered and otherwise changes nothing; then it picks a
 * themed icon if there is one and gives the tray a second menu built from the first. Plain rows
 * are the same actions in both menus, so a refresh of the original shows in the copy too.
 */
#include "menu/TrayProtocol.h"

#include "AppIdentity.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QSystemTrayIcon>
#include <QWidgetAction>

namespace Quilmo::TrayProtocol {

namespace {
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
} // namespace

bool statusNotifierHostPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first, because a bus that is not connected has no interface object
    // to ask.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QString::fromLatin1(kWatcher)).value())
        return false;
    QDBusInterface watcher(QString::fromLatin1(kWatcher), QString::fromLatin1(kWatcherPath),
                           QString::fromLatin1(kWatcher), bus);
    return watcher.property("IsStatusNotifierHostRegistered").toBool();
}

QIcon busIcon(const QIcon& drawn)
{
    const QString name = QString::fromLatin1(Platform::kAppId) + QStringLiteral("-symbolic");
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : drawn;
}

QMenu* busMenu(QMenu& menu, const QStringList& standIns)
{
    auto* copy = new QMenu(menu.title(), &menu);
    copy->setObjectName(menu.objectName() + QStringLiteral("OnBus"));
    bool lastWasSeparator = true;
    for (QAction* item : menu.actions()) {
        // These rows draw a widget, which a menu sent over the bus cannot carry.
        if (qobject_cast<QWidgetAction*>(item))
            continue;
        if (item->isSeparator()) {
            // The rows left out may leave two separators together, or one at the top.
            if (!lastWasSeparator)
                copy->addAction(item);
            lastWasSeparator = true;
            continue;
        }
        if (QMenu* submenu = item->menu()) {
            // A submenu of its own: a menu the bus exports gets a platform menu, and our own
            // menu's submenus stay plain widgets.
            QMenu* subcopy = busMenu(*submenu, standIns);
            // The window flags are passed along because setParent without them would turn the menu
            // into an ordinary child widget.
            subcopy->setParent(copy, subcopy->windowFlags());
            QAction* row = copy->addMenu(subcopy);
            const auto follow = [row, item] {
                row->setText(item->text());
                row->setEnabled(item->isEnabled());
                row->setVisible(item->isVisible());
            };
            follow();
            // The submenu's row is a separate action, so it has to be kept in step by hand; the
            // connection ends with either action.
            QObject::connect(item, &QAction::changed, row, follow);
        } else if (!item->isVisible() && standIns.contains(item->objectName())) {
            QAction* standIn = copy->addAction(item->text());
            standIn->setObjectName(item->objectName() + QStringLiteral("StandIn"));
            // A hidden action counts as disabled and ignores trigger(): run its handlers directly.
            QObject::connect(standIn, &QAction::triggered, item, [item] { Q_EMIT item->triggered(item->isChecked()); });
        } else {
            copy->addAction(item);
        }
        lastWasSeparator = false;
    }
    return copy;
}

void exportOverBus(QSystemTrayIcon& icon, QMenu& menu, const QStringList& standIns, std::function<void()> willOpen)
{
    if (!statusNotifierHostPresent())
        return;
    icon.setIcon(busIcon(icon.icon()));
    QMenu* copy = busMenu(menu, standIns);
    // The copy is the menu that opens, so the refresh has to hang on its signal.
    QObject::connect(copy, &QMenu::aboutToShow, &menu, std::move(willOpen));
    // The tray icon does not take ownership; the copy lives as long as the original menu, its
    // parent.
    icon.setContextMenu(copy);
}

} // namespace Quilmo::TrayProtocol
