#pragma once

namespace Platform::Compositor {

// True when a compositing manager owns the display's _NET_WM_CM_S0 selection, so translucent
// windows blend with what lies beneath. False without X (offscreen) or without one: translucent
// pixels then show opaque.
bool running();

} // namespace Platform::Compositor
