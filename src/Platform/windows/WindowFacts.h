#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace Platform {

// What a recording's window list needs beyond the picker's: the program a window belongs to
// (WM_CLASS) and whether it is an ordinary or dialog window (_NET_WM_WINDOW_TYPE).
struct WindowFact {
    std::uint32_t id = 0;
    QString program;            // WM_CLASS class part, else its instance part; empty when unset
    bool normalOrDialog = true; // no type set counts as normal
};

namespace WindowFacts {
// One round trip for all windows, on a connection of our own. Unknown windows are left out.
std::vector<WindowFact> read(const std::vector<std::uint32_t>& windows, const QByteArray& displayName = {});
} // namespace WindowFacts

} // namespace Platform
