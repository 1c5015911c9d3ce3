#pragma once

// The on-screen windows of every program, front-most first, as the window picker needs them.
//
// Usage (main thread): `const auto windows = Platform::WindowList::read();` at the start of a pick,
// then `WindowHit::topmost(p, WindowList::infos(windows), QCoreApplication::applicationPid())` with
// p in top-left global points. Costs two round trips to the X server (one more the first time);
// empty when the program does not run on X11. Minimised windows, other desktops (sticky windows
// stay) and the desktop itself are left out; our own windows stay, marked by their pid.

#include "windows/WindowHit.h"

#include <QRect>
#include <QString>
#include <vector>

namespace Platform {

struct ListedWindow {
    QuilmoCore::WindowInfo info; // frame in top-left global points
    QRect rootFrame;             // the same frame in X root pixels: what a window grab gives
    QString name;                // for showing only; another program's text, never a command
};

namespace WindowList {
std::vector<ListedWindow> read();
QuilmoCore::WindowList infos(const std::vector<ListedWindow>& windows);
} // namespace WindowList

} // namespace Platform
