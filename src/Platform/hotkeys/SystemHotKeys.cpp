#include "hotkeys/HotKeyService.h"
#include "session/SessionKind.h"

namespace Platform::HotKeys {

HotKeyService& systemHotKeys()
{
    // The kind is read once; the Wayland service itself is asked each time, since it is made
    // only once the application object exists.
    static const bool wayland = SessionKind::wayland();
    return wayland ? waylandHotKeys() : x11HotKeys();
}

} // namespace Platform::HotKeys
