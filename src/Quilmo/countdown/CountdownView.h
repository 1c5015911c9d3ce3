#pragma once

#include "screens/Screens.h"

#include <functional>

namespace Quilmo {

class CountdownWindow;

// The countdown before a recording or a delayed screenshot.
namespace CountdownView {

// Shows `seconds` at once in the middle of the screen, one less every second, and when it
// reaches zero takes the window off the screen and calls `done` once, a moment later, when the
// screen beneath has repainted. Nothing cancels it. Two countdowns may overlap (a delayed
// screenshot and a recording): each removes only its own window. Callers skip a countdown of 0;
// one below 1 shows nothing and answers from the event loop.
void run(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done);

// The most recently started countdown still on screen, or null.
CountdownWindow* window();

} // namespace CountdownView
} // namespace Quilmo
