/*
 * Runs a screen cast session against a fake portal on a private bus, from the request to its
 * single outcome. The fake records the calls and options it receives, and its response codes,
 * offered sources and closing are set by the test before the session opens. The tests follow a
 * successful start down to the stream's descriptor, sort failures into refused and failed, and
 * check whose close signal counts. The choice of options is tested apart, as a plain function that
 * needs no bus.
 */
#include "portal/ScreenCastSession.h"

#include "support/FakeScreenCastPortal.h"
#include "support/PrivateSessionBus.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Platform::ScreenCastSession;
using Kind = ScreenCastSession::Outcome::Kind;

namespace {
// The portal uses the bus's server connection, so the bus is declared first and destroyed last.
struct ScreenCastPortal : ::testing::Test {
    LumzoTest::PrivateSessionBus bus;
    std::unique_ptr<LumzoTest::FakeScreenCastPortal> portal;

    void SetUp() override
    {
        ASSERT_TRUE(bus.ready()) << "dbus-daemon could not be started";
        portal = std::make_unique<LumzoTest::FakeScreenCastPortal>(bus.server());
        ASSERT_TRUE(portal->serve());
    }

    // Opens a session and waits for its one answer.
    std::optional<ScreenCastSession::Outcome> open(ScreenCastSession& session,
                                                   const ScreenCastSession::Request& request)
    {
        std::optional<ScreenCastSession::Outcome> answer;
        // Counted apart from the answer, because a second callback would overwrite the optional
        // without a trace.
        int answers = 0;
        session.open(request, [&](ScreenCastSession::Outcome o) {
            answer = std::move(o);
            ++answers;
        });
        // The callback writes to locals of this function, so it must run while they still exist.
        // Waiting here ensures that for an answer that comes in time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 5000));
        QTest::qWait(20); // nothing more may follow
        EXPECT_EQ(answers, 1);
        return answer;
    }
};
} // namespace

TEST_F(ScreenCastPortal, StartsThroughEveryStepAndHandsOverTheStream)
{
    ScreenCastSession session(bus.client());
    ScreenCastSession::Request request;
    request.drawPointer = true;
    request.restoreToken = QStringLiteral("kept-from-last-time");
    const auto answer = open(session, request);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->kind, Kind::Started) << answer->reason.toStdString();
    // The whole list is compared, so a step that is repeated, skipped or out of order fails.
    EXPECT_EQ(portal->steps, (QStringList{"CreateSession", "SelectSources", "Start", "OpenPipeWireRemote"}));

    // A monitor, the pointer drawn in, remembered until revoked, and the earlier token sent back.
    EXPECT_EQ(portal->selectOptions.value("types").toUInt(), 1u);
    // A missing key also reads as false, so this accepts the option being left out.
    EXPECT_EQ(portal->selectOptions.value("multiple").toBool(), false);
    EXPECT_EQ(portal->selectOptions.value("cursor_mode").toUInt(), 2u);
    EXPECT_EQ(portal->selectOptions.value("persist_mode").toUInt(), 2u);
    EXPECT_EQ(portal->selectOptions.value("restore_token").toString(), "kept-from-last-time");

    ASSERT_TRUE(answer->stream);
    EXPECT_EQ(answer->stream->nodeId, 57u);
    EXPECT_EQ(answer->stream->size, QSize(1920, 1080));
    EXPECT_EQ(answer->stream->position, QPoint(0, 0));
    EXPECT_EQ(answer->stream->sourceType, 1u);
    // The token to keep is the one the portal returns, not the one that was sent.
    EXPECT_EQ(answer->restoreToken, "token-from-portal");
    // Our own descriptor of the very pipe the portal handed out.
    ASSERT_TRUE(answer->stream->remote.valid());
    // The word struct is needed, since stat is also the name of a function.
    struct stat info {};
    ASSERT_EQ(::fstat(answer->stream->remote.get(), &info), 0);
    // A descriptor passed over D-Bus arrives as a duplicate with its own number, so the inode is
    // what identifies the pipe.
    EXPECT_EQ(int(info.st_ino), portal->remoteInode);

    EXPECT_TRUE(session.isOpen());
    session.close();
    // The close travels over the bus, so the portal counts it only once the event loop has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->sessionCloses == 1; }, 2000));
}

TEST_F(ScreenCastPortal, ARefusalIsThePermissionPathAndAnotherFailureIsNot)
{
    struct Case {
        const char* name;
        // Portal response codes: 0 is success, 1 a cancel by the user, 2 any other ending.
        uint selectResponse;
        uint startResponse;
        // A bit mask of what the portal offers: 1 is monitors, 2 windows, so 3 is both.
        uint sourceTypes;
        bool closeAtStart;
        ScreenCastSession::Source source;
        Kind kind;
        QStringList steps;
    };
    const QStringList untilStart{"CreateSession", "SelectSources", "Start"};
    const QStringList untilSelect{"CreateSession", "SelectSources"};
    // Whatever the user or the desktop turns down is Refused, even a session closed during Start
    // with both responses 0. Asking for windows when the mask is 1 is Failed, and no call is made,
    // so its list of steps is empty.
    const Case cases[] = {
        {"Start cancelled", 0, 1, 3, false, ScreenCastSession::Source::Monitor, Kind::Refused, untilStart},
        {"Start ended by the desktop", 0, 2, 3, false, ScreenCastSession::Source::Monitor, Kind::Refused, untilStart},
        {"session closed during Start", 0, 0, 3, true, ScreenCastSession::Source::Monitor, Kind::Refused, untilStart},
        {"choice cancelled", 1, 0, 3, false, ScreenCastSession::Source::Monitor, Kind::Refused, untilSelect},
        {"no window source", 0, 0, 1, false, ScreenCastSession::Source::Window, Kind::Failed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One portal serves all the cases, so what it recorded and how it answers are set anew
        // each time.
        portal->steps.clear();
        portal->sessionCloses = 0;
        portal->selectResponse = c.selectResponse;
        portal->startResponse = c.startResponse;
        portal->sourceTypes = c.sourceTypes;
        portal->closeAtStart = c.closeAtStart;
        ScreenCastSession session(bus.client());
        ScreenCastSession::Request request;
        request.source = c.source;
        const auto answer = open(session, request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->kind, c.kind);
        EXPECT_FALSE(answer->stream);
        EXPECT_EQ(portal->steps, c.steps);
        if (c.kind == Kind::Failed) {
            EXPECT_FALSE(answer->reason.isEmpty());
        }
        // A session that was made is closed again, unless the portal closed it.
        if (!c.steps.isEmpty() && !c.closeAtStart) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return portal->sessionCloses == 1; }, 2000));
        }
        EXPECT_FALSE(session.isOpen());
    }
}

TEST_F(ScreenCastPortal, OnlyThePortalCanCloseTheSession)
{
    ScreenCastSession session(bus.client());
    // The default request is enough here, as only the closing is under test.
    const auto answer = open(session, {});
    ASSERT_TRUE(answer && answer->kind == Kind::Started);
    QSignalSpy closed(&session, &ScreenCastSession::closed);

    // Another client on the bus emits the portal's signal on our session's path.
    const QString forger = QStringLiteral("forger");
    // Its own connection and so its own unique name: the signal matches the portal's in everything
    // but the sender.
    QDBusConnection other = QDBusConnection::connectToBus(bus.address(), forger);
    ASSERT_TRUE(other.isConnected());
    portal->closeSession(other);
    // Time for the signal to arrive, without which the count of 0 would prove nothing.
    QTest::qWait(200);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(session.isOpen());
    QDBusConnection::disconnectFromBus(forger);

    // The same signal, now from the connection that serves the portal, ends the session.
    portal->closeSession(bus.server());
    EXPECT_TRUE(closed.wait(2000));
    EXPECT_EQ(closed.count(), 1);
    // The portal closed it: nothing is left for us to close.
    EXPECT_FALSE(session.isOpen());
    // Must send nothing, as the portal's session is already gone; the count of closes stays at 0.
    session.close();
    QTest::qWait(50);
    EXPECT_EQ(portal->sessionCloses, 0);
}

TEST(ScreenCastOptions, FollowWhatThePortalOffers)
{
    struct Case {
        bool drawPointer;
        // A bit mask of offered pointer modes: 1 is hidden, 2 drawn into the picture, 4 sent as
        // metadata.
        uint cursorModes;
        uint version;
        QString token;
        // No value means that the key must be absent, which leaves the choice to the portal.
        std::optional<uint> cursorMode;
        std::optional<uint> persistMode;
        bool tokenSent;
    };
    // A mode is sent only if it is offered: hidden is 1, which is not in 2, so the third case
    // sends none. In the last, 2 is in 7 and is sent, but version 3 drops both persist_mode and
    // the token "t".
    const Case cases[] = {
        {false, 3, 4, {}, 1u, 2u, false},          // hidden pointer, nothing to restore yet
        {true, 1, 4, "t", std::nullopt, 2u, true}, // no embedded pointer offered: the portal's own choice
        {false, 2, 4, "t", std::nullopt, 2u, true},
        {true, 7, 3, "t", 2u, std::nullopt, false}, // an older portal keeps nothing
    };
    for (const Case& c : cases) {
        ScreenCastSession::Request request;
        request.drawPointer = c.drawPointer;
        request.restoreToken = c.token;
        const QVariantMap options = ScreenCastSession::selectOptions(request, c.cursorModes, c.version);
        SCOPED_TRACE(QString("pointer %1 modes %2 version %3")
                         .arg(c.drawPointer)
                         .arg(c.cursorModes)
                         .arg(c.version)
                         .toStdString());
        // Looks for the key first, because a missing one would read as 0 and pass for a real
        // value.
        EXPECT_EQ(options.contains("cursor_mode") ? std::optional<uint>(options.value("cursor_mode").toUInt())
                                                  : std::nullopt,
                  c.cursorMode);
        EXPECT_EQ(options.contains("persist_mode") ? std::optional<uint>(options.value("persist_mode").toUInt())
                                                   : std::nullopt,
                  c.persistMode);
        EXPECT_EQ(options.contains("restore_token"), c.tokenSent);
    }
}
