#pragma once

#include <cstdint>
#include <functional>

namespace Platform::HotKeys {

// The hot-key service's modifier flags, as the shortcuts of the program spell them.
inline constexpr std::uint32_t kCommand = 256;
inline constexpr std::uint32_t kShift = 512;
inline constexpr std::uint32_t kOption = 2048;
inline constexpr std::uint32_t kControl = 4096;

// Statuses: 0 is success; an X error code otherwise (10, BadAccess: another client holds the
// key; 2, BadValue: the key or a modifier is not on this keyboard).
inline constexpr int kOk = 0;
inline constexpr int kBadValue = 2;
inline constexpr int kBadAccess = 10;
// No X display to grab on (offscreen, Wayland without XWayland).
inline constexpr int kNoDisplay = -1;
// What the press handler answers for a press that is not its own.
inline constexpr int kEventNotHandled = -9874;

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
    using PressHandler = std::function<int(HotKeyId)>;

    virtual ~HotKeyService() = default;
    // Installs the handler every press goes to; kOk or a failure status.
    virtual int installHandler(PressHandler handler) = 0;
    // Grabs the key (a virtual key code of the shortcut table) with the modifier flags above.
    // kOk with `handle` set, or the status of the failure.
    virtual int registerHotKey(std::uint32_t key, std::uint32_t modifiers, HotKeyId id, Handle& handle) = 0;
    virtual void unregisterHotKey(Handle handle) = 0;
};

// The desktop's own service: passive key grabs on the X root window.
HotKeyService& systemHotKeys();

} // namespace Platform::HotKeys
