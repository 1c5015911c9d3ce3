#include "hotkeys/HotKeyService.h"

namespace Platform::HotKeys {

namespace {
// No client of a Wayland session may grab keys. Until the desktop's shortcut service is spoken
// here, every registration is refused as having no display to grab on, and the commands stay
// reachable through the menu and `lumzo --capture-…`.
class NoGrabHotKeys final : public HotKeyService {
public:
    int installHandler(PressHandler) override { return kNoDisplay; }
    int registerHotKey(QKeyCombination, HotKeyId, Handle&) override { return kNoDisplay; }
    void unregisterHotKey(Handle) override {}
};
} // namespace

HotKeyService& waylandHotKeys()
{
    static NoGrabHotKeys service;
    return service;
}

} // namespace Platform::HotKeys
