#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <memory>

namespace Quilmo {

class AppDelegate;

// The tray icon's menu: built once, refreshed each time it opens.
namespace StatusMenu {
std::unique_ptr<QMenu> build(AppDelegate& controller);
// The refresh on opening: a new header plate, the permission rows, the close-pins row and
// the open-at-login row.
void willOpen(AppDelegate& controller, QMenu& menu);
// Whether a command row is enabled: the clipboard pin only while the clipboard holds an image.
bool validateMenuItem(const QAction& item);

QString linha(bool temPermissao);
QString textoAbrirAoEntrar();

// Object names of the rows, for the menu's own lookups and for tests.
inline constexpr const char* kPinClipboard = "pinClipboard";
inline constexpr const char* kQuit = "quit";
} // namespace StatusMenu

} // namespace Quilmo
