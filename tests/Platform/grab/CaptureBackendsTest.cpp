#include "grab/CaptureBackends.h"

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(CaptureBackends, TheVariableForcesABackendAndOneThatDoesNotExistIsRefusedWithAReason)
{
    struct Case {
        const char* value;
        bool made;
        const char* reasonMentions;
    };
    const Case cases[] = {
        {"", true, ""},
        {"x11", true, ""},
        {" X11 ", true, ""},
        {"portal", false, "portal"},
        {"wayland", false, "wayland"},
    };
    for (const Case& c : cases) {
        const CaptureBackends::Choice choice = CaptureBackends::make(QString::fromLatin1(c.value));
        EXPECT_EQ(bool(choice.backend), c.made) << c.value;
        EXPECT_EQ(choice.error.isEmpty(), c.made) << c.value;
        EXPECT_TRUE(choice.error.contains(QLatin1String(c.reasonMentions))) << c.value;
        if (choice.backend) {
            const CaptureCapabilities caps = choice.backend->capabilities();
            EXPECT_TRUE(caps.coveredWindowsWhole && caps.windowListAvailable && !caps.permissionToAsk);
        }
    }
}

TEST(CaptureBackends, WithoutABackendEveryGrabFailsLaterWithTheReason)
{
    const auto backend = CaptureBackends::unavailable(QStringLiteral("no portal"));
    QObject receiver;
    std::vector<GrabOutcome> answers;
    backend->grabArea(QRect(0, 0, 10, 10), {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    backend->grabWindow(7, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    EXPECT_TRUE(answers.empty()); // never from inside the request
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 2000));
    for (const GrabOutcome& o : answers) {
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.detail, QStringLiteral("no portal"));
    }
    EXPECT_TRUE(backend->windows().empty());
    EXPECT_EQ(backend->keepWindowContents(), nullptr);
}

} // namespace
