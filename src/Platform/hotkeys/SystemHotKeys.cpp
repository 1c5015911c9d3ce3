#include "hotkeys/HotKeyService.h"
#include "hotkeys/PortalHotKeys.h"
#include "session/SessionKind.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>

namespace Platform::HotKeys {

namespace {
// What a program has once the application object (and with it the portal's service) is gone.
class NoHotKeys final : public HotKeyService {
public:
    int installHandler(PressHandler) override { return kOk; }
    int registerHotKey(const HotKey&, HotKeyId, Handle&) override { return kUnavailable; }
    void unregisterHotKey(Handle) override {}
    bool available() const override { return false; }
};

struct Choice {
    bool wayland = SessionKind::wayland();
    bool made = false;
    // Owned by the application object, whose bus connection and loop it needs.
    QPointer<PortalHotKeys> portal;
    NoHotKeys none;
};
} // namespace

HotKeyService& systemHotKeys()
{
    static Choice choice;
    if (!choice.wayland)
        return x11HotKeys();
    if (!choice.made && QCoreApplication::instance()) {
        choice.made = true;
        choice.portal = new PortalHotKeys(QDBusConnection::sessionBus(), QCoreApplication::instance());
    }
    if (choice.portal)
        return *choice.portal;
    return choice.none;
}

} // namespace Platform::HotKeys
