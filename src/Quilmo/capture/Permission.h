#pragma once

namespace Quilmo::Permission {
// X11 grants screen capture to every client of the display.
bool granted();
// Makes sure the permission is there, asking the user when it is not; true when granted.
bool ensure();
} // namespace Quilmo::Permission
