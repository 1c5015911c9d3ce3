/*
 * Serves the ScreenCast, Session and Properties calls of a screencast client from one
 * handleMessage(), which branches on interface and then on member. A test sets the answer fields,
 * calls serve(), runs its client and then reads what was recorded. CreateSession, SelectSources
 * and Start share one path: a reply with a request path, then the Response signal on that path
 * from a zero timer, so an event loop must be running. sessionPath ties the steps together:
 * CreateSession sets it, Close is counted against it and closeSession() signals on it.
 */
#pragma once

// The desktop portal's screencast interface as a test serves it on a private bus: it answers
// each step through a Request object's Response signal, as the real portal does, records what
// it was asked, and hands out one end of a pipe as the PipeWire remote.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <sys/stat.h>
#include <unistd.h>

namespace LumzoTest {

struct PortalIntPair {
    int a = 0;
    int b = 0;
};
struct PortalStreamEntry {
    uint node = 0;
    QVariantMap properties;
};

} // namespace LumzoTest

// Has to stand at global scope and ahead of the first QVariant::fromValue() with these types, so
// the namespace is closed and opened again around it.
Q_DECLARE_METATYPE(LumzoTest::PortalIntPair)
Q_DECLARE_METATYPE(LumzoTest::PortalStreamEntry)

namespace LumzoTest {

// Goes out as (ii), the shape of a stream's size and position.
inline QDBusArgument& operator<<(QDBusArgument& out, const PortalIntPair& p)
{
    out.beginStructure();
    out << p.a << p.b;
    out.endStructure();
    return out;
}
// The const argument selects the reading overloads of beginStructure() and endStructure(); the
// fields must come out in the order they went in.
inline const QDBusArgument& operator>>(const QDBusArgument& in, PortalIntPair& p)
{
    in.beginStructure();
    in >> p.a >> p.b;
    in.endStructure();
    return in;
}
// Goes out as (ua{sv}): the node, then its properties. A list of these is the `streams` result of
// Start.
inline QDBusArgument& operator<<(QDBusArgument& out, const PortalStreamEntry& s)
{
    out.beginStructure();
    out << s.node << s.properties;
    out.endStructure();
    return out;
}
inline const QDBusArgument& operator>>(const QDBusArgument& in, PortalStreamEntry& s)
{
    in.beginStructure();
    in >> s.node >> s.properties;
    in.endStructure();
    return in;
}

class FakeScreenCastPortal final : public QDBusVirtualObject {
public:
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";

    // What the portal offers and how it answers.
    uint sourceTypes = 1 | 2;
    uint cursorModes = 1 | 2;
    uint version = 4;
    uint selectResponse = 0; // 0 success, 1 cancelled, 2 ended otherwise
    uint startResponse = 0;
    // The method reply still goes out; what stays away is the Response, so startResponse has no
    // effect then.
    bool closeAtStart = false; // ends the session in place of answering Start
    // Empty leaves restore_token out of Start's results.
    QString tokenToGive = QStringLiteral("token-from-portal");
    uint node = 57;

    // What it was asked.
    QStringList steps;
    // Options of the latest SelectSources; a second call overwrites the first.
    QVariantMap selectOptions;
    QString sessionPath;
    int sessionCloses = 0;
    int remoteInode = -1; // of the pipe end handed out

    explicit FakeScreenCastPortal(QDBusConnection bus) : bus_(std::move(bus))
    {
        // QtDBus can marshal a custom type inside a variant only once it is registered, and the
        // list needs a registration besides that of its element.
        qDBusRegisterMetaType<PortalIntPair>();
        qDBusRegisterMetaType<PortalStreamEntry>();
        qDBusRegisterMetaType<QList<PortalStreamEntry>>();
    }
    ~FakeScreenCastPortal() override
    {
        bus_.unregisterObject(QLatin1String(kPath), QDBusConnection::UnregisterTree);
        bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    bool serve()
    {
        // SubPath also routes calls on the session paths below kPath to this object, which
        // counting Close relies on. The name is claimed last, and only if the object was
        // registered, so a client that sees the name finds the object behind it.
        return bus_.registerVirtualObject(QLatin1String(kPath), this, QDBusConnection::SubPath) &&
               bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // The portal ends the session, as when the user revokes the screencast.
    void closeSession(QDBusConnection from)
    {
        // Needs an earlier CreateSession, since the signal goes out on its path. `from` decides
        // which sender the client sees.
        QDBusMessage closed = QDBusMessage::createSignal(sessionPath, QStringLiteral("org.freedesktop.portal.Session"),
                                                         QStringLiteral("Closed"));
        closed << QVariantMap();
        from.send(closed);
    }
    QDBusConnection bus() const { return bus_; }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QString interface = message.interface();
        const QList<QVariant> args = message.arguments();
        if (interface == QLatin1String("org.freedesktop.DBus.Properties")) {
            const QVariantMap all{{QStringLiteral("AvailableSourceTypes"), sourceTypes},
                                  {QStringLiteral("AvailableCursorModes"), cursorModes},
                                  {QStringLiteral("version"), version}};
            if (member == QLatin1String("GetAll"))
                connection.send(message.createReply(QVariant(all)));
            else
                connection.send(
                    message.createReply(QVariant::fromValue(QDBusVariant(all.value(args.value(1).toString())))));
            return true;
        }
        if (interface == QLatin1String("org.freedesktop.portal.Session") && member == QLatin1String("Close")) {
            // A Close for another path is answered but not counted.
            if (message.path() == sessionPath)
                ++sessionCloses;
            connection.send(message.createReply());
            return true;
        }
        if (interface != QLatin1String("org.freedesktop.portal.ScreenCast"))
            return false;
        // Property reads and Session.Close have returned by now, so steps holds ScreenCast calls
        // alone, in order of arrival.
        steps << member;
        if (member == QLatin1String("OpenPipeWireRemote")) {
            int ends[2] = {-1, -1};
            if (::pipe(ends) != 0)
                return false;
            // A pipe's inode is the same through a duplicate of its descriptor, so a test can
            // fstat() what the client received and compare, after the same narrowing to int.
            struct stat info {};
            ::fstat(ends[0], &info);
            remoteInode = int(info.st_ino);
            // Holds a duplicate of the descriptor, which is why both ends can be closed below.
            // With the write end gone, a reader meets end of file.
            const QDBusUnixFileDescriptor fd(ends[0]);
            ::close(ends[0]);
            ::close(ends[1]);
            connection.send(message.createReply(QVariant::fromValue(fd)));
            return true;
        }
        // The options come last in CreateSession, SelectSources and Start alike, though the calls
        // differ in length. A call without arguments must not get this far.
        const QVariantMap options = qdbus_cast<QVariantMap>(args.constLast());
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        // The caller's unique name becomes a path element: ":1.42" with handle_token "t1" gives
        // /org/freedesktop/portal/desktop/request/1_42/t1, which the client can work out
        // beforehand.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPath), sender, token);
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));

        uint code = 0;
        QVariantMap results;
        if (member == QLatin1String("CreateSession")) {
            sessionPath = QStringLiteral("%1/session/%2/%3")
                              .arg(QLatin1String(kPath), sender,
                                   options.value(QStringLiteral("session_handle_token")).toString());
            results.insert(QStringLiteral("session_handle"), sessionPath);
        } else if (member == QLatin1String("SelectSources")) {
            selectOptions = options;
            code = selectResponse;
        } else if (member == QLatin1String("Start")) {
            // A non-zero code still carries the streams and the token; the client has to go by the
            // code.
            code = startResponse;
            PortalStreamEntry stream;
            stream.node = node;
            stream.properties.insert(QStringLiteral("size"), QVariant::fromValue(PortalIntPair{1920, 1080}));
            stream.properties.insert(QStringLiteral("position"), QVariant::fromValue(PortalIntPair{0, 0}));
            stream.properties.insert(QStringLiteral("source_type"), uint(1));
            results.insert(QStringLiteral("streams"), QVariant::fromValue(QList<PortalStreamEntry>{stream}));
            if (!tokenToGive.isEmpty())
                results.insert(QStringLiteral("restore_token"), tokenToGive);
        }
        if (member == QLatin1String("Start") && closeAtStart) {
            QTimer::singleShot(0, [this] { closeSession(bus_); });
            return true;
        }
        // The answer comes later, on the request object, as from a real portal.
        QTimer::singleShot(0, [bus = bus_, request, code, results] {
            QDBusMessage response = QDBusMessage::createSignal(
                request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            response << code << results;
            QDBusConnection(bus).send(response);
        });
        return true;
    }

private:
    QDBusConnection bus_;
};

} // namespace LumzoTest
