/*
 * Checks the command bus over a private D-Bus session, with the exporting and the calling
 * connection in the same process. The fixture supplies handlers that only record their name and
 * thread, and a call helper that sends a message and runs the event loop until the answer arrives.
 * The tests then compare replies, error names and the record of what ran, covering the offered
 * methods, the refusals and the reading of text files.
 */
#include "bus/CommandBus.h"

#include "support/PrivateSessionBus.h"

#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace CommandBus = Platform::CommandBus;

namespace {
// Each test gets a new fixture, hence a new bus and an empty record. Members are destroyed in
// reverse order, so the owner of the export goes before the bus.
struct BusFixture : ::testing::Test {
    LumzoTest::PrivateSessionBus bus;
    QObject owner;
    QStringList ran;
    bool ranOnMainThread = true;

    // A fatal failure here keeps the test body from running without a bus.
    void SetUp() override { ASSERT_TRUE(bus.ready()) << "dbus-daemon could not be started"; }

    CommandBus::Handlers handlers(const QStringList& names)
    {
        CommandBus::Handlers map;
        for (const QString& name : names)
            map.emplace(name, [this, name] {
                // Once false, the flag stays false, so one run on another thread is not hidden by
                // later ones.
                ranOnMainThread = ranOnMainThread && QThread::currentThread() == qApp->thread();
                ran << name;
            });
        return map;
    }

    QDBusMessage call(const QString& method, const QList<QVariant>& arguments = {},
                      const QString& interface = QString::fromLatin1(CommandBus::kInterface))
    {
        // The call goes to the connection's unique name, so no well-known service name has to be
        // registered.
        QDBusMessage message = QDBusMessage::createMethodCall(
            bus.server().baseService(), QString::fromLatin1(CommandBus::kPath), interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = bus.client().asyncCall(message, 5000);
        // The service answers from this thread's event loop, so wait by running it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 5000)) << method.toStdString();
        // A timeout has been recorded as a failure by now but does not stop the test: fatal
        // assertions cannot be used in a function that returns a value.
        return pending.reply();
    }
};
} // namespace

TEST_F(BusFixture, ExportsExactlyTheHandlersItIsGiven)
{
    // "SomethingNew" is an invented command: it shows that the exported names come from the map,
    // not from a fixed list.
    ASSERT_TRUE(CommandBus::exportOn(bus.server(), &owner, handlers({"CaptureArea", "SomethingNew"})));

    const QDBusMessage introspection =
        call(QStringLiteral("Introspect"), {}, QStringLiteral("org.freedesktop.DBus.Introspectable"));
    ASSERT_EQ(introspection.type(), QDBusMessage::ReplyMessage) << introspection.errorMessage().toStdString();
    const QString xml = introspection.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"CaptureArea\"/>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"SomethingNew\"/>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("CaptureScreen"))) << "a method nobody handles is not offered";
    EXPECT_FALSE(xml.contains(QStringLiteral("ReadTextFile"))) << "no reader, no reading method";

    // The caller has its answer before the command runs; the command runs on the main thread.
    const QDBusMessage reply = call(QStringLiteral("SomethingNew"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 2000));
    // Comparing the whole list also catches a command that has run twice by this point.
    EXPECT_EQ(ran, QStringList{"SomethingNew"});
    EXPECT_TRUE(ranOnMainThread);
}

TEST_F(BusFixture, RefusesWhatItDoesNotKnow)
{
    ASSERT_TRUE(CommandBus::exportOn(bus.server(), &owner, handlers({"CaptureArea"})));
    struct Case {
        QString method;
        QList<QVariant> arguments;
        QString error;
    };
    // An unhandled name and a surplus argument must give different errors. ReadTextFile counts as
    // unknown here because no reader was passed to exportOn.
    const Case cases[] = {
        {QStringLiteral("CaptureScreen"), {}, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")},
        {QStringLiteral("CaptureArea"),
         {QStringLiteral("extra")},
         QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")},
        {QStringLiteral("ReadTextFile"),
         {QStringLiteral("/tmp/a.png")},
         QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = call(c.method, c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method.toStdString();
        EXPECT_EQ(reply.errorName(), c.error) << c.method.toStdString();
    }
    // A command runs after its reply, so one started by mistake could still be on its way; the
    // pause gives it time to show up.
    QTest::qWait(50);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(BusFixture, ReadsATextFileOnlyByItsAbsolutePath)
{
    QStringList asked;
    // The handler map is empty, so the reader is exported without any commands beside it.
    ASSERT_TRUE(CommandBus::exportOn(bus.server(), &owner, {}, [&](const QString& path, CommandBus::TextReply reply) {
        asked << path;
        // Answered later, as a reading on a worker would.
        QTimer::singleShot(10, [reply] { reply({0, QStringLiteral("olá"), {}}); });
    }));
    const QDBusMessage answer = call(QStringLiteral("ReadTextFile"), {QStringLiteral("/tmp/page.png")});
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    // The reader's three values arrive in order, the unset third one as an empty string.
    EXPECT_EQ(answer.arguments(), (QList<QVariant>{0, QStringLiteral("olá"), QString()}));

    // A relative path, an empty one, a number and a missing argument are refused alike.
    for (const QList<QVariant>& bad : {QList<QVariant>{QStringLiteral("page.png")}, QList<QVariant>{QString()},
                                       QList<QVariant>{42}, QList<QVariant>{}}) {
        const QDBusMessage refused = call(QStringLiteral("ReadTextFile"), bad);
        EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }
    // Only the first path reached the reader, so the bad calls were turned away before it was
    // asked.
    EXPECT_EQ(asked, QStringList{"/tmp/page.png"});
}
