/*
 * Drives the screencast recorder from its start to its result against a fake portal on a private
 * session bus and a fake engine. A test calls ask(), which goes as far as a stream or a refusal,
 * then run() to bring the stream up, and closeFile() to end it. Portal, engine and preferences
 * last for the whole test, so what one recording stores is there for the next.
 */
#include "recording/ScreencastRecorder.h"

#include "support/FakeRecorderEngine.h"
#include "support/FakeScreenCastPortal.h"
#include "support/PrivateSessionBus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quilmo;
using QuilmoCore::RecorderError;

namespace {
// Members are destroyed in reverse order, so the session goes before the preferences, the engine
// and the bus it was built with. Keep it declared after them.
struct ScreencastFixture : ::testing::Test {
    LumzoTest::PrivateSessionBus bus;
    std::unique_ptr<LumzoTest::FakeScreenCastPortal> portal;
    std::shared_ptr<TestSupport::FakeRecorderEngine> engine = std::make_shared<TestSupport::FakeRecorderEngine>();
    QTemporaryDir dir;
    std::unique_ptr<Platform::Preferences> preferences;
    std::unique_ptr<RecorderSession> session;
    std::optional<RecorderResult> result;

    void SetUp() override
    {
        ASSERT_TRUE(bus.ready()) << "dbus-daemon could not be started";
        portal = std::make_unique<LumzoTest::FakeScreenCastPortal>(bus.server());
        ASSERT_TRUE(portal->serve());
        preferences = std::make_unique<Platform::Preferences>(dir.filePath("prefs.ini"));
    }
    // Joins the last stream while the members its events reach still exist. A refused start leaves
    // no stream to join.
    void TearDown() override
    {
        if (engine->lastStream)
            engine->lastStream->join();
    }

    // Read from the preferences, so it tells what was stored; empty when nothing was.
    QString token() const { return preferences->value(QLatin1String(Screencast::kRestoreTokenKey)).toString(); }

    // Asks for a screen recording into a reserved empty file, as the controller does; true once
    // the engine has a stream to start.
    bool ask(const QString& output, int framesPerSecond = 60)
    {
        QFile reserved(output);
        EXPECT_TRUE(reserved.open(QIODevice::WriteOnly));
        reserved.close();
        // Clears what an earlier ask() left behind. An old stream would satisfy the wait at the
        // end at once, before the new request had got anywhere.
        engine->lastSpec.reset();
        engine->lastStream = nullptr;
        QuilmoCore::RecordingSettings settings;
        settings.width = 1920;
        settings.height = 1080;
        settings.framesPerSecond = framesPerSecond;
        session = makeScreencastRecorder(
            QuilmoCore::Filter::Display{1, QRect(0, 0, 1920, 1080), 1, {}}, settings, output,
            [this](RecorderResult r) { result = r; }, bus.client(), *preferences, engine);
        // An answer left over from an earlier recording would also end the wait early, and with no
        // stream yet ask() would return false.
        answered = false;
        startError.reset();
        session->start([this](std::optional<RecorderError> e) {
            answered = true;
            startError = e;
        });
        // Either outcome ends the wait, so a refusal does not cost the full 5 seconds. The second
        // test of lastStream then turns a refusal into false.
        return QTest::qWaitFor([&] { return answered || engine->lastStream; }, 5000) && engine->lastStream;
    }
    // The engine's stream comes up and writes.
    void run()
    {
        engine->lastStream->report([](Platform::StreamEvents* e) {
            e->captureRunning();
            e->firstPacketWritten();
        });
        engine->lastStream->join();
        // Waits with the event loop running, so an answer that is queued to this thread can still
        // arrive after the join.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 2000));
        EXPECT_FALSE(startError);
    }
    void closeFile(const QString& output)
    {
        // The reserved file is gone by now and the fake engine is not relied on to write one, so
        // the finished movie is put there by hand before its closing is reported.
        QFile written(output);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("movie");
        written.close();
        engine->lastStream->report([](Platform::StreamEvents* e) { e->fileClosed(std::nullopt); });
        engine->lastStream->join();
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 3000));
    }

    bool answered = false;
    std::optional<RecorderError> startError;
};
} // namespace

TEST_F(ScreencastFixture, TheStreamGoesToTheEngineAndTheRestoreTokenIsKeptAndSentBack)
{
    const QString first = dir.filePath("one.mov");
    ASSERT_TRUE(ask(first));
    EXPECT_FALSE(QFile::exists(first)) << "the reserved name is handed back for the stream to create";
    const auto* source = std::get_if<Platform::StreamSpec::PipeWire>(&engine->lastSpec->source);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->nodeId, 57u);
    EXPECT_EQ(source->streamSize, QSize(1920, 1080));
    EXPECT_TRUE(source->remote.valid());
    EXPECT_FALSE(portal->selectOptions.contains("restore_token")) << "nothing to restore the first time";
    // The stream has not run yet: the token is stored as soon as the start is granted, not when
    // the recording ends.
    EXPECT_EQ(token(), "token-from-portal");
    run();

    // A stop ends the recording and then the portal's session.
    session->stop();
    // Checked without a wait, so stop() has to reach the stream before it returns. The result
    // comes later, once the file is closed.
    EXPECT_TRUE(engine->lastStream->stopped);
    closeFile(first);
    EXPECT_EQ(result->file, std::optional<QString>(first));
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->sessionCloses == 1; }, 2000));

    portal->tokenToGive = QStringLiteral("second-token");
    ASSERT_TRUE(ask(dir.filePath("two.mov")));
    // The second request carries the first token, and the one it gets in return replaces it in the
    // preferences.
    EXPECT_EQ(portal->selectOptions.value("restore_token").toString(), "token-from-portal");
    EXPECT_EQ(token(), "second-token");
}

TEST_F(ScreencastFixture, ThePortalClosingTheSessionEndsTheRecordingWithItsFileKept)
{
    const QString output = dir.filePath("revoked.mov");
    ASSERT_TRUE(ask(output));
    run();
    portal->closeSession(bus.server());
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine->lastStream->stopped; }, 2000));
    closeFile(output);
    // The file itself closed without an error, so this one comes from the portal ending the
    // session.
    ASSERT_TRUE(result->error);
    const auto* partial = std::get_if<RecorderError::Partial>(&result->error->kind);
    ASSERT_TRUE(partial) << result->error->message().toStdString();
    EXPECT_EQ(partial->file, output);
    EXPECT_EQ(partial->reason, "o sistema encerrou a transmissão da tela");
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_EQ(portal->sessionCloses, 0) << "a closed session is not closed again";
}

TEST_F(ScreencastFixture, ARefusedStartIsThePermissionPathAndLeavesNoFile)
{
    // 1 is the portal's response for a request the user cancelled.
    portal->startResponse = 1;
    const QString output = dir.filePath("refused.mov");
    EXPECT_FALSE(ask(output));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(startError);
    EXPECT_TRUE(session->permissionRefused());
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(token().isEmpty());
    // The portal's session was opened before the start was refused, so it still has to be closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->sessionCloses == 1; }, 2000));
}

TEST_F(ScreencastFixture, SoundOnlyNeedsNoScreencast)
{
    // An audio recording's carrier picture is blank: nothing to ask the desktop for.
    ASSERT_TRUE(ask(dir.filePath("sound.mov"), 1));
    // The rate of 1 frame per second is all that sets this request apart from the others, and it
    // is what selects the blank source.
    EXPECT_TRUE(std::holds_alternative<Platform::StreamSpec::Blank>(engine->lastSpec->source));
    EXPECT_TRUE(portal->steps.isEmpty());
}
