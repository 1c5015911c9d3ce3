#pragma once

#include <QString>

namespace Platform {

// Checks, before any Qt GUI object exists, that the display Qt is about to use (the Wayland
// compositor's socket, else the X display) can be opened, so the program can print a clear
// message instead of Qt's abort. Empty string when the display is usable.
QString displayProblem();

} // namespace Platform
