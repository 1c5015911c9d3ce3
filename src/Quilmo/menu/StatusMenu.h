#pragma once

#include "app/CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <functional>
#include <memory>

namespace Quilmo {

class AppDelegate;

// The tray icon's menu: built once, refreshed each time it opens.
namespace StatusMenu {
// What a command row runs, given the row's command.
using HandlerFor = std::function<std::function<void()>(const Commands::Command&)>;

// The menu of the command table, each row running the controller's handler.
std::unique_ptr<QMenu> build(AppDelegate& controller);
// The menu of any table, each row running what `handlerFor` gives for its command; the menu owns
// its actions and the shortcuts that answer their keys.
std::unique_ptr<QMenu> build(AppDelegate& controller, std::span<const Commands::Command> table,
                             const HandlerFor& handlerFor);
// The refresh on opening: a new header plate, the permission rows, the close-pins row, the
// open-at-login row, and the key rows (their keys, or the commands to bind where the desktop
// lets no program take keys).
void willOpen(AppDelegate& controller, QMenu& menu);
// Whether a command row is enabled: the clipboard pin only while the clipboard holds an image.
bool validateMenuItem(const QAction& item);

QString linha(bool temPermissao);
QString textoAbrirAoEntrar();

// Object names of the rows, for the menu's own lookups and for tests.
inline constexpr const char* kPinClipboard = "pinClipboard";
inline constexpr const char* kQuit = "quit";
inline constexpr const char* kFixPermission = "fixPermission";
inline constexpr const char* kClosePinned = "closePinned";
inline constexpr const char* kOpenAtLogin = "alternarAbrirAoEntrar";
inline constexpr const char* kKeysHint = "atalhosNoSistema";
} // namespace StatusMenu

} // namespace Quilmo
