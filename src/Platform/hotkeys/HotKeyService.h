#pragma once

#include <QKeyCombination>
#include <QString>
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
// The desktop offers programs no system-wide keys (a Wayland session without the shortcuts portal).
inline constexpr int kUnavailable = -2;
// The desktop's shortcut service refused the keys, or the user turned them down.
inline constexpr int kRefused = -3;

// A registered key's identifier: the owner's signature and its own number.
struct HotKeyId {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const HotKeyId&, const HotKeyId&) = default;
};

// What a key is for, as a desktop that lists the shortcuts of each program shows it.
struct HotKey {
    QKeyCombination keys;
    // Stable across runs, so the desktop keeps a binding the user changed: "captureArea".
    QString name;
    // What it does, in the interface's language: "Capturar área".
    QString description;
};

using Handle = std::uint64_t;

// System-wide hot keys: registered keys reach the one installed handler, on the main thread.
class HotKeyService {
public:
    // True when the press was the handler's own; a press it does not know goes on to Qt.
    using PressHandler = std::function<bool(HotKeyId)>;
    // A key that registered with kOk and that the desktop turned down afterwards, with the status.
    using FailureHandler = std::function<void(Handle, int status)>;

    virtual ~HotKeyService() = default;
    // Installs the handler every press goes to; kOk or a failure status.
    virtual int installHandler(PressHandler handler) = 0;
    // Takes the key combination for this program. kOk with `handle` set, or the status of the
    // failure. A service that binds keys in an asynchronous session of the desktop answers kOk
    // at once and tells a later refusal to the failure handler.
    virtual int registerHotKey(const HotKey& key, HotKeyId id, Handle& handle) = 0;
    virtual void unregisterHotKey(Handle handle) = 0;
    virtual void installFailureHandler(FailureHandler) {}
    // False when keys registered here cannot reach the program on this desktop at all; the
    // commands must then be bound in the desktop's own keyboard settings.
    virtual bool available() const { return true; }
};

// The session's own service, chosen once: on a Wayland session the desktop's shortcuts portal
// where it offers one, else none (an X grab there would see only keys typed into XWayland
// windows); otherwise passive key grabs on the X root window.
HotKeyService& systemHotKeys();
// Each service alone.
HotKeyService& x11HotKeys();
HotKeyService& waylandHotKeys();

} // namespace Platform::HotKeys
