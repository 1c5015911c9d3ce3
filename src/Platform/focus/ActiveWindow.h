#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

namespace Platform {

// The desktop's active window (_NET_ACTIVE_WINDOW): read before a transient interaction, handed
// back after it. Window ids are X window numbers; 0 means none.
namespace ActiveWindow {
std::uint32_t current();
// Asks the window manager to activate the window, as a pager would (source indication 2), so
// focus-stealing prevention lets it through.
void activate(std::uint32_t window);
// Whether the window belongs to this process (_NET_WM_PID), for telling our windows from others.
bool isOwnWindow(std::uint32_t window);
} // namespace ActiveWindow

} // namespace Platform
