#pragma once

#include <QMenu>
#include <memory>

namespace Quilmo {

class AppDelegate;

// The tray icon's menu: built once, refreshed each time it opens.
namespace StatusMenu {
std::unique_ptr<QMenu> build(AppDelegate& controller);
void willOpen(AppDelegate& controller, QMenu& menu);
} // namespace StatusMenu

} // namespace Quilmo
