/*
 * Plays the global shortcuts portal on the connection a test gives it, from construction to
 * destruction. handleMessage() sorts calls by interface and member: it records CreateSession and
 * BindShortcuts as Call entries, replies with a request path the caller can predict, and sends the
 * Response straight after, with the codes and ids the test has set. The session path made in
 * CreateSession links the rest: a test passes lastSession() on to activate(), and a Close adds its
 * path to closedSessions.
 */
#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace LumzoTest {

// One entry of an a(sa{sv}) list as the fake portal answers it.
struct FakeShortcutsPortalEntry {
    QString id;
    QVariantMap properties;
};

// Goes out as (sa{sv}), the element type of the shortcuts list.
inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeShortcutsPortalEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

// Mirrors the writer; qDBusRegisterMetaType() needs both directions, even for a type that is just
// sent.
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeShortcutsPortalEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

} // namespace LumzoTest

// QVariant::fromValue() and qDBusRegisterMetaType() need this declaration ahead of them, at global
// scope.
Q_DECLARE_METATYPE(LumzoTest::FakeShortcutsPortalEntry)

namespace LumzoTest {

// The desktop's shortcuts portal on a private bus: owns the portal's name, answers the version
// probe, CreateSession and BindShortcuts through Request.Response as the real frontend does, and
// lets a test press a shortcut (Activated) as the desktop would.
class FakeShortcutsPortal : public QDBusVirtualObject {
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";

    struct Shortcut {
        QString id;
        QString description;
        QString trigger;
    };
    struct Call {
        QString method;
        QString session; // BindShortcuts: the session it names
        QVariantMap options;
        // Taken from the second argument of BindShortcuts, or from the `shortcuts` option of
        // CreateSession.
        std::vector<Shortcut> shortcuts;
    };

    // False: the interface is not offered (no backend implements it).
    bool offersShortcuts = true;
    // Response codes: 0 success, 1 cancelled by the user, 2 other failure.
    uint createResponse = 0;
    // The list of bound shortcuts goes out with any code, so a refusal shows in the code alone.
    uint bindResponse = 0;
    // The ids BindShortcuts answers with; none: every id it was given; an empty list: nothing (a
    // desktop that took the keys when the session was made).
    std::optional<QStringList> boundIds;

    // In order of arrival; property reads and Close leave no entry.
    std::vector<Call> calls;
    // Paths as received, known or not, one entry per Close.
    QStringList closedSessions;

    explicit FakeShortcutsPortal(QDBusConnection bus) : bus_(bus)
    {
        // Both the entry and its list have to be known to QtDBus before the value from boundList()
        // can be sent.
        qDBusRegisterMetaType<Listed>();
        qDBusRegisterMetaType<QList<Listed>>();
        bus_.registerService(QLatin1String(kService));
        bus_.registerVirtualObject(QLatin1String(kPath), this, QDBusConnection::SubPath);
    }
    ~FakeShortcutsPortal() override
    {
        bus_.unregisterObject(QLatin1String(kPath), QDBusConnection::UnregisterTree);
        bus_.unregisterService(QLatin1String(kService));
    }

    // Returns copies matched on the exact member name, so the result stays valid while further
    // calls come in.
    std::vector<Call> callsOf(const QString& method) const
    {
        std::vector<Call> out;
        for (const Call& call : calls)
            if (call.method == method)
                out.push_back(call);
        return out;
    }
    // The session path of the last CreateSession answered.
    QString lastSession() const { return lastSession_; }

    // The desktop reports a press of `id` in `session`, sent from `from` (the portal's own
    // connection unless a test forges one).
    void activate(const QString& session, const QString& id, std::optional<QDBusConnection> from = std::nullopt)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kInterface), QStringLiteral("Activated"));
        // The C++ types set the signature: object path, string, unsigned 64-bit number, a{sv}. A
        // plain int or a string path here would change it, and a receiver expecting the portal's
        // types would no longer match. The time stamp is a fixed number.
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1234) << QVariantMap();
        (from ? *from : bus_).send(signal);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == "Get") {
            // Without the interface the probe gets an error, and the same flag turns CreateSession
            // and BindShortcuts away further down. The property name is not looked at: a Get on
            // kInterface answers 1 whatever it asks for.
            if (!offersShortcuts || message.arguments().value(0).toString() != QLatin1String(kInterface)) {
                connection.send(
                    message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such interface")));
                return true;
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant(uint(1))))));
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.Session") && member == "Close") {
            closedSessions << message.path();
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() != QLatin1String(kInterface) || !offersShortcuts)
            return false;
        const QString sender = senderPart(message.service());
        if (member == "CreateSession") {
            Call call{member, {}, qdbus_cast<QVariantMap>(message.arguments().value(0)), {}};
            call.shortcuts = shortcutsOf(call.options.value(QStringLiteral("shortcuts")));
            // Recorded before anything is sent, so a client that holds an answer implies an entry
            // here.
            calls.push_back(call);
            const QString request = requestPath(sender, call.options);
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            QVariantMap results;
            // A refused session gets empty results, and lastSession_ keeps the path of the last
            // one granted.
            if (createResponse == 0) {
                // Caller ":1.7" with session_handle_token "s1" gets
                // /org/freedesktop/portal/desktop/session/1_7/s1.
                lastSession_ = QLatin1String(kPath) + "/session/" + sender + "/" +
                               call.options.value(QStringLiteral("session_handle_token")).toString();
                results.insert(QStringLiteral("session_handle"), lastSession_);
            }
            // No timer here: reply and Response leave back to back, so a caller that starts
            // listening on the request path after the reply may miss the signal.
            respond(request, createResponse, results);
            return true;
        }
        if (member == "BindShortcuts") {
            const QList<QVariant> args = message.arguments();
            // Session, options and shortcuts are arguments 0, 3 and 1; number 2 is passed over.
            Call call{member, qvariant_cast<QDBusObjectPath>(args.value(0)).path(),
                      qdbus_cast<QVariantMap>(args.value(3)), shortcutsOf(args.value(1))};
            calls.push_back(call);
            const QString request = requestPath(sender, call.options);
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            QVariantMap results;
            results.insert(QStringLiteral("shortcuts"), boundList(call));
            respond(request, bindResponse, results);
            return true;
        }
        return false;
    }

private:
    using Listed = FakeShortcutsPortalEntry;

    static QString senderPart(QString service)
    {
        // Works on its own copy of the name: ":1.7" loses the colon and becomes "1_7", as a dot
        // may not stand in an object path.
        return service.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    }
    static QString requestPath(const QString& sender, const QVariantMap& options)
    {
        return QLatin1String(kPath) + "/request/" + sender + "/" +
               options.value(QStringLiteral("handle_token")).toString();
    }

    static std::vector<Shortcut> shortcutsOf(const QVariant& value)
    {
        std::vector<Shortcut> out;
        // The const matters: on a non-const QDBusArgument, beginStructure() would be the writing
        // overload. Reading moves a cursor, so id and properties are taken in wire order and a
        // structure is closed before the next one opens.
        const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
        argument.beginArray();
        while (!argument.atEnd()) {
            Shortcut s;
            QVariantMap properties;
            argument.beginStructure();
            argument >> s.id >> properties;
            argument.endStructure();
            // A missing property leaves an empty string.
            s.description = properties.value(QStringLiteral("description")).toString();
            s.trigger = properties.value(QStringLiteral("preferred_trigger")).toString();
            out.push_back(s);
        }
        argument.endArray();
        return out;
    }

    // An a(sa{sv}) value for the Response: the ids it names, each with its description.
    QVariant boundList(const Call& call) const
    {
        // Filters what was asked for and adds nothing: asked for a and b, with boundIds {b, c}, it
        // answers b alone. The trigger is not reported back.
        QList<Listed> list;
        for (const Shortcut& s : call.shortcuts)
            if (!boundIds || boundIds->contains(s.id))
                list.push_back({s.id, {{QStringLiteral("description"), s.description}}});
        return QVariant::fromValue(list);
    }

    void respond(const QString& request, uint code, const QVariantMap& results)
    {
        // A broadcast without destination; the request path is what ties it to its caller.
        QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        response << code << results;
        bus_.send(response);
    }

    QDBusConnection bus_;
    QString lastSession_;
};

} // namespace LumzoTest
