#pragma once

#include <QRect>
#include <cstdint>
#include <variant>
#include <vector>

namespace QuilmoCore {

// What a recording stream reads its pixels from, fixed when the recording starts.
namespace Filter {
// One display: its pixels on the X root window and its pixels per point (to turn a display-local
// source rectangle into root pixels).
struct Display {
    std::uint32_t displayId = 0;
    QRect rootPixels;
    double scale = 1;
    // Our own top-level windows (X ids) at the time the filter was built.
    std::vector<std::uint32_t> ownWindows;
    friend bool operator==(const Display&, const Display&) = default;
};
// One client window of another program, read from its off-screen contents, covered parts included.
struct Window {
    std::uint32_t windowId = 0;
    friend bool operator==(const Window&, const Window&) = default;
};
} // namespace Filter

using CaptureFilter = std::variant<Filter::Display, Filter::Window>;

} // namespace QuilmoCore
