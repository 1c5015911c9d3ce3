#pragma once

namespace Platform::X11 {

// Whether a compositing manager owns the display's _NET_WM_CM_S<screen> selection, that is,
// whether translucent windows show what lies beneath them. False when Qt does not run on X11.
bool compositorRunning();

} // namespace Platform::X11
