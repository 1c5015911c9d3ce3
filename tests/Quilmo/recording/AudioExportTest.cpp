/*
 * Runs the sound export against a fake engine whose remux answer is set beforehand, and looks at
 * what reaches the callback. The answer arrives through the event loop of the receiver's thread,
 * so the tests must keep that loop turning, and the receiver's lifetime decides whether the
 * callback runs at all.
 */
#include "recording/AudioExport.h"
#include "support/FakeRecorderEngine.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = Platform::RemuxFailure::Kind;
using QuilmoCore::RecorderError;

TEST(AudioExport, TurnsEachRemuxFailureIntoItsReasonOnTheReceiversThread)
{
    struct Case {
        std::optional<Platform::RemuxFailure> remux;
        std::optional<QString> reason; // absent: success
    };
    // NoSound and CodecRefused carry no text and get a fixed sentence, while Other passes its own
    // text through unchanged.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {Platform::RemuxFailure{Kind::NoSound, {}}, QString("a gravação não tem som")},
        {Platform::RemuxFailure{Kind::CodecRefused, {}}, QString("o Mac não conseguiu converter para .m4a")},
        {Platform::RemuxFailure{Kind::Other, "Permission denied"}, QString("Permission denied")},
    };
    for (const auto& c : cases) {
        auto engine = std::make_shared<TestSupport::FakeRecorderEngine>();
        engine->remuxAnswer = c.remux;
        QObject receiver;
        bool answered = false;
        std::optional<RecorderError> error;
        QThread* answeredOn = nullptr;
        Quilmo::AudioExport::m4a(
            "/tmp/in.mov", "/tmp/out.m4a", &receiver,
            [&](std::optional<RecorderError> e) {
                answered = true;
                error = e;
                answeredOn = QThread::currentThread();
            },
            engine);
        // Waiting runs the event loop; a plain sleep here would block the delivery it waits for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        EXPECT_EQ(answeredOn, receiver.thread());
        // Must stop the test on a mismatch, because the lines below dereference the error.
        ASSERT_EQ(error.has_value(), c.reason.has_value());
        if (c.reason) {
            ASSERT_TRUE(error->isFailed());
            EXPECT_EQ(std::get<RecorderError::Failed>(error->kind).reason, *c.reason);
        }
        EXPECT_EQ(engine->remuxed.size(), 1u);
    }
}

TEST(AudioExport, NoAnswerReachesAReceiverThatIsGone)
{
    auto engine = std::make_shared<TestSupport::FakeRecorderEngine>();
    bool answered = false;
    {
        // Dies at the end of this block, before the event loop has had a chance to run the
        // callback.
        QObject receiver;
        Quilmo::AudioExport::m4a(
            "/tmp/in.mov", "/tmp/out.m4a", &receiver, [&](auto) { answered = true; }, engine);
    }
    // Gives a late answer time to arrive. The flag outlives the receiver, so a stray call would be
    // seen.
    QTest::qWait(200);
    EXPECT_FALSE(answered);
}

} // namespace
