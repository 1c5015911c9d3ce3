#include "hotkeys/HotKeyService.h"
#include "session/SessionKind.h"

namespace Platform::HotKeys {

HotKeyService& systemHotKeys()
{
    static HotKeyService& chosen = SessionKind::wayland() ? waylandHotKeys() : x11HotKeys();
    return chosen;
}

} // namespace Platform::HotKeys
