#include "hotkeys/HotKeyService.h"
#include "hotkeys/PortalHotKeys.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>

namespace Platform::HotKeys {

namespace {
// No client of a Wayland session may grab keys: they come through the desktop's shortcuts portal,
// and where it has none, `available()` says so and every registration is refused.
class NoHotKeys final : public HotKeyService {
public:
    int installHandler(PressHandler) override { return kOk; }
    int registerHotKey(const HotKey&, HotKeyId, Handle&) override { return kUnavailable; }
    void unregisterHotKey(Handle) override {}
    bool available() const override { return false; }
};

struct Choice {
    bool made = false;
    // Owned by the application object, whose bus connection and loop it needs.
    QPointer<PortalHotKeys> portal;
    NoHotKeys none;
};
} // namespace

HotKeyService& waylandHotKeys()
{
    static Choice choice;
    if (!choice.made && QCoreApplication::instance()) {
        choice.made = true;
        choice.portal = new PortalHotKeys(QDBusConnection::sessionBus(), QCoreApplication::instance());
    }
    // Before the application object exists, or once it is gone, there are no keys.
    if (choice.portal)
        return *choice.portal;
    return choice.none;
}

} // namespace Platform::HotKeys
