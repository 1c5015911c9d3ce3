#pragma once

// System-wide keys on a Wayland session, through the desktop's shortcuts portal
// (org.freedesktop.portal.GlobalShortcuts). No client may grab keys there: the program hands the
// desktop its shortcuts (an identifier, a description and the keys it would like) in one
// session, the desktop binds them (or lets the user), and each press comes back as the portal's
// Activated signal.
//
// Registration answers kOk at once; the registrations of one loop turn go into one session.
// A refusal found later (no portal, the session refused or cancelled, a key left out of the
// binding) goes to the failure handler. A key added after the session exists makes a new
// session with every key ever registered (a desktop that takes its keys only when a session is
// created sees it too); an unregistered key stays in the session and its presses are dropped.
//
// Usage: `PortalHotKeys keys(QDBusConnection::sessionBus()); keys.installHandler(...);`

#include "hotkeys/HotKeyService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <map>
#include <vector>

namespace Platform {
class PortalRequest;
}

namespace Platform::HotKeys {

// The portal's spelling of a key combination: "CTRL+SHIFT+1", "CTRL+LOGO+Escape".
QString portalTrigger(QKeyCombination keys);

class PortalHotKeys final : public QObject, public HotKeyService {
    Q_OBJECT
public:
    enum class State {
        probing, // asking whether the portal offers shortcuts
        absent,  // it does not: no system-wide keys here
        idle,    // it does, and nothing is registered yet
        binding, // a session is being made and bound
        bound,   // the keys reach the program
        refused, // the desktop or the user turned the session down
    };

    // The session's token: the desktop files the program's shortcuts under it, so a binding the
    // user changed is found again on the next run.
    static constexpr const char* kSessionToken = "lumzo";

    explicit PortalHotKeys(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalHotKeys() override;

    int installHandler(PressHandler handler) override;
    int registerHotKey(const HotKey& key, HotKeyId id, Handle& handle) override;
    void unregisterHotKey(Handle handle) override;
    void installFailureHandler(FailureHandler handler) override;
    bool available() const override;

    State state() const { return state_; }
    // The session the presses must name; empty until one exists.
    QString session() const { return session_; }

signals:
    void stateChanged(State state);

private slots:
    void activated(const QDBusMessage& message);

private:
    struct Entry {
        HotKey key;
        HotKeyId id;
    };

    void probed(bool present);
    void scheduleSession();
    void makeSession();
    void bound(bool ok, const QVariantMap& results);
    void closeSession();
    void setState(State state);
    // Every key registered now is refused with `status`.
    void refuseAll(int status);

    QDBusConnection bus_;
    PressHandler handler_;
    FailureHandler failure_;
    State state_ = State::probing;
    std::map<Handle, Entry> entries_;
    Handle next_ = 1;
    // The keys the current (or coming) session holds, in the order they were first registered.
    std::vector<HotKey> sessionKeys_;
    QString session_;
    // Answers of an earlier session are dropped.
    std::uint64_t generation_ = 0;
    QPointer<PortalRequest> pending_;
    QTimer batch_;
};

} // namespace Platform::HotKeys
