#pragma once

#include <QKeyCombination>
#include <cstdint>
#include <functional>

namespace Platform::HotKeys {

// Statuses: 0 is success; otherwise the X error code of the refused grab (10, BadAccess: another
// client holds the key; 2, BadValue: the key or a modifier is not on this keyboard).
inline constexpr int kOk = 0;
inline constexpr int kBadValue = 2;
inline constexpr int kBadAccess = 10;
// No X display to grab on (offscreen, Wayland without XWayland).
inline constexpr int kNoDisplay = -1;

// A registered key's identifier: the owner's signature and its own number.
struct HotKeyId {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const HotKeyId&, const HotKeyId&) = default;
};

using Handle = std::uint64_t;

// System-wide hot keys: registered keys reach the one installed handler, on the main thread.
class HotKeyService {
public:
    // True when the press was the handler's own; a press it does not know goes on to Qt.
    using PressHandler = std::function<bool(HotKeyId)>;

    virtual ~HotKeyService() = default;
    // Installs the handler every press goes to; kOk or a failure status.
    virtual int installHandler(PressHandler handler) = 0;
    // Grabs the key combination on whichever keys of the current keyboard type it.
    // kOk with `handle` set, or the status of the failure.
    virtual int registerHotKey(QKeyCombination keys, HotKeyId id, Handle& handle) = 0;
    virtual void unregisterHotKey(Handle handle) = 0;
};

// The session's own service, chosen once: on a Wayland session the desktop's shortcut service
// (an X grab there would see only keys typed into XWayland windows), otherwise passive key grabs
// on the X root window.
HotKeyService& systemHotKeys();
HotKeyService& x11HotKeys();
HotKeyService& waylandHotKeys();

} // namespace Platform::HotKeys
