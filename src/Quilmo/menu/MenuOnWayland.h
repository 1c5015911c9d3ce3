#pragma once

#include <QMenu>

namespace Quilmo::MenuOnWayland {

// On Qt's Wayland platform the tray's menu cannot be a popup at the icon: a client may not place
// a surface at global coordinates, and a popup needs a surface of ours that the press went to,
// while the tray's click reaches us over the bus. Qt then shows the menu as a window of its own.
// This keeps that window at the menu's own size: a fixed size makes tiling compositors float it,
// centred, instead of stretching it over the output. (Qt still closes it, as any popup, once the
// program loses the keyboard.) Nothing changes on other platforms.
void fitAsWindow(QMenu& menu);

} // namespace Quilmo::MenuOnWayland
