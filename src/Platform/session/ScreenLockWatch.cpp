/*
 * Emits locked() for lock signals from two buses after checking who sent them. For each bus the
 * constructor starts tracking the current owner of the service name, and the slots compare a
 * signal's sender with that owner. The owners and the login session's path arrive asynchronously,
 * so signals seen before the matching owner is known are dropped. A bus that is not connected is
 * skipped, leaving the other to work alone.
 */
#include "session/ScreenLockWatch.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QPointer>

#include <unistd.h>

namespace Platform {

namespace {
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
// Screen savers differ in the path they emit on.
const QStringList kScreenSaverPaths{QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")};
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
} // namespace

ScreenLockWatch::ScreenLockWatch(QObject* parent)
    : ScreenLockWatch(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent)
{}

ScreenLockWatch::ScreenLockWatch(QDBusConnection session, QDBusConnection system, QObject* parent)
    : QObject(parent), session_(std::move(session)), system_(std::move(system))
{
    if (session_.isConnected()) {
        followOwner(session_, QString::fromLatin1(kScreenSaverName), &screenSaverOwner_);
        // No sender in the match: the sender is checked against the owner here, where a signal
        // sent straight to us is seen too.
        for (const QString& path : kScreenSaverPaths)
            session_.connect(QString(), path, kScreenSaverInterface, QStringLiteral("ActiveChanged"), this,
                             SLOT(screenSaverActiveChanged(bool, QDBusMessage)));
    }
    if (system_.isConnected()) {
        followOwner(system_, QString::fromLatin1(kLoginName), &loginOwner_);
        listenForSessionLock();
    }
}

ScreenLockWatch::~ScreenLockWatch()
{
    if (session_.isConnected())
        for (const QString& path : kScreenSaverPaths)
            session_.disconnect(QString(), path, kScreenSaverInterface, QStringLiteral("ActiveChanged"), this,
                                SLOT(screenSaverActiveChanged(bool, QDBusMessage)));
    // The path stays empty until logind has answered, and until then there is no subscription to
    // undo.
    if (system_.isConnected() && !sessionPath_.isEmpty())
        system_.disconnect(QString(), sessionPath_, kSessionInterface, QStringLiteral("Lock"), this,
                           SLOT(sessionLock(QDBusMessage)));
}

// Keeps *owner at the unique bus name holding the service name, or empty while nobody holds it.
// The callbacks write through the pointer later, so it must point to a member of this object,
// whose destruction also ends the connections.
void ScreenLockWatch::followOwner(QDBusConnection& bus, const QString& name, QString* owner)
{
    auto* watcher = new QDBusServiceWatcher(name, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // When the service leaves the bus newOwner is empty, which clears the stored owner and makes
    // the slots reject signals until a new one appears.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [owner](const QString&, const QString&, const QString& newOwner) { *owner = newOwner; });
    // The watcher reports only changes, so a service that was already running has to be asked for.
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << name;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [pending, owner] {
        // If nobody owns the name the bus replies with an error, and the owner stays empty until
        // the watcher reports one.
        const QDBusPendingReply<QString> reply = *pending;
        // A change seen meanwhile is newer than this answer.
        if (reply.isValid() && owner->isEmpty())
            *owner = reply.value();
        pending->deleteLater();
    });
}

// logind emits Lock on the object of the session concerned, so the path must be looked up before
// subscribing; listening on that path alone leaves out other sessions' locks.
void ScreenLockWatch::listenForSessionLock()
{
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QString::fromLatin1(kLoginName), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
    ask << quint32(::getpid());
    auto* pending = new QDBusPendingCallWatcher(system_.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        const QDBusPendingReply<QDBusObjectPath> reply = *pending;
        // Scheduled before the early return so that the watcher is released on either outcome;
        // deletion waits for the event loop.
        pending->deleteLater();
        if (!reply.isValid())
            return; // not in a logind session
        sessionPath_ = reply.value().path();
        system_.connect(QString(), sessionPath_, kSessionInterface, QStringLiteral("Lock"), this,
                        SLOT(sessionLock(QDBusMessage)));
    });
}

void ScreenLockWatch::screenSaverActiveChanged(bool active, const QDBusMessage& message)
{
    // A received signal carries its sender's unique name, such as :1.42, which is the form the
    // owner is stored in. The emptiness test keeps an unknown owner from matching a message
    // without a sender.
    if (active && !screenSaverOwner_.isEmpty() && message.service() == screenSaverOwner_)
        emit locked();
}

void ScreenLockWatch::sessionLock(const QDBusMessage& message)
{
    // One lock may be announced both here and by the screen saver, so receivers of locked() must
    // tolerate repeats.
    if (!loginOwner_.isEmpty() && message.service() == loginOwner_)
        emit locked();
}

} // namespace Platform
