#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace LumzoTest {

// A bus daemon of the test's own, so a service can be exported and called without touching
// the desktop's session bus. Two connections: one to serve on, one to call from.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000))
            return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        server_ = QStringLiteral("server-") + name;
        client_ = QStringLiteral("client-") + name;
        QDBusConnection::connectToBus(address_, server_);
        QDBusConnection::connectToBus(address_, client_);
    }
    ~PrivateSessionBus()
    {
        if (!server_.isEmpty()) {
            QDBusConnection::disconnectFromBus(server_);
            QDBusConnection::disconnectFromBus(client_);
            for (const QString& other : others_)
                QDBusConnection::disconnectFromBus(other);
        }
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool ready() const { return server().isConnected() && client().isConnected(); }
    QDBusConnection server() const { return QDBusConnection(server_); }
    QDBusConnection client() const { return QDBusConnection(client_); }
    // One more connection of its own (another program on the same bus), closed with the bus.
    QDBusConnection another()
    {
        const QString name = QStringLiteral("other-%1-").arg(others_.size()) + server_;
        others_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }
    // For a further connection of a test's own (another client on the same bus).
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
    QString server_;
    QString client_;
    QStringList others_;
};

} // namespace LumzoTest
