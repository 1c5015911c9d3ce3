#pragma once

// Which window of another program lies under a point, and the flip between the two global spaces.
//
// Usage: take a window list (front-most first, frames in top-left global points, e.g. from
// Platform::WindowList::read()), convert the pointer with WindowHit::topLeft(p, H) where H is the
// primary screen's height, and ask WindowHit::topmost(point, list, ownPid). Draw a chosen frame on
// an overlay with WindowHit::globalRect(frame, H), which gives global (bottom-left, y-up) points.

#include "geometry/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace QuilmoCore {

// One on-screen window as the window system lists it.
struct WindowInfo {
    std::uint32_t id = 0;      // X window number of the client window
    std::int32_t ownerPID = 0; // 0 when the owner did not say
    std::ptrdiff_t layer = 0;  // 0: ordinary application windows; higher: docks, menus, tooltips
    Rect frame;                // points, top-left global space, decorations included

    friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

// Front-most window first.
using WindowList = std::vector<WindowInfo>;

namespace WindowHit {

// The front-most ordinary (layer 0) window not owned by ignoringPID whose frame holds the point
// (half-open: left and top edges inside, right and bottom edges outside), or absent.
std::optional<std::uint32_t> topmost(Point topLeftPoint, const WindowList& windows, std::int32_t ignoringPID);

// (x, y) in bottom-left global space is (x, H - y) in top-left global space, and back.
Point topLeft(Point bottomLeft, double primaryScreenHeight);
// A top-left-space rectangle in bottom-left global space, its size made non-negative first.
Rect globalRect(const Rect& topLeftRect, double primaryScreenHeight);

} // namespace WindowHit
} // namespace QuilmoCore
