/*
 * Covers how a capture backend is picked from a setting and the session type, how a session is
 * recognised as Wayland, and what a backend that cannot capture answers. The two working backends
 * are told apart by their capabilities, not by their class, so a changed capability flag shows up
 * here as a wrong choice.
 */
#include "grab/CaptureBackends.h"
#include "session/SessionKind.h"

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(CaptureBackends, TheSessionPicksTheBackendAndTheVariableForcesOne)
{
    enum class Made { x11, portal, none };
    struct Case {
        const char* value;
        bool wayland;
        Made made;
        const char* reasonMentions;
    };
    // An empty value leaves the choice to the session; a known one wins over it, trimmed and in
    // any letter case, so " X11 " gives x11. An unknown one gives no backend at all, even where
    // the session alone would have picked one.
    const Case cases[] = {
        {"", false, Made::x11, ""},
        {"", true, Made::portal, ""},
        {"x11", true, Made::x11, ""},
        {" X11 ", false, Made::x11, ""},
        {"portal", false, Made::portal, ""},
        {"Portal", true, Made::portal, ""},
        {"wayland", true, Made::none, "wayland"},
    };
    for (const Case& c : cases) {
        const CaptureBackends::Choice choice = CaptureBackends::make(QString::fromLatin1(c.value), c.wayland);
        const std::string label = std::string(c.value) + (c.wayland ? " on wayland" : " on x11");
        // A choice holds either a backend or an error text, not both and not neither. Rows with an
        // empty reasonMentions pass the contains check trivially.
        ASSERT_EQ(bool(choice.backend), c.made != Made::none) << label;
        EXPECT_EQ(choice.error.isEmpty(), c.made != Made::none) << label;
        EXPECT_TRUE(choice.error.contains(QLatin1String(c.reasonMentions))) << label;
        if (!choice.backend)
            continue;
        // What the capture flow reads off a backend to tell them apart.
        const CaptureCapabilities caps = choice.backend->capabilities();
        if (c.made == Made::x11) {
            EXPECT_TRUE(caps.coveredWindowsWhole && caps.windowListAvailable && !caps.permissionToAsk) << label;
        } else {
            EXPECT_TRUE(!caps.coveredWindowsWhole && !caps.windowListAvailable && caps.permissionToAsk) << label;
            EXPECT_FALSE(choice.backend->compositing()) << label;
        }
    }
}

TEST(CaptureBackends, AWaylandSessionIsToldByItsTypeOrItsDisplay)
{
    struct Case {
        const char* type;
        const char* display;
        bool wayland;
    };
    // Either sign is enough: type x11 with display wayland-1 still counts as Wayland. Without a
    // display the type decides, in any letter case.
    const Case cases[] = {
        {"wayland", "", true},   {"Wayland", "", true}, {"x11", "wayland-1", true},
        {"", "wayland-0", true}, {"x11", "", false},    {"tty", "", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionKind::wayland(QByteArray(c.type), QByteArray(c.display)), c.wayland)
            << c.type << " / " << c.display;
}

TEST(CaptureBackends, WithoutABackendEveryGrabFailsLaterWithTheReason)
{
    const auto backend = CaptureBackends::unavailable(QStringLiteral("no portal"));
    QObject receiver;
    std::vector<GrabOutcome> answers;
    backend->grabArea(QRect(0, 0, 10, 10), {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    backend->grabWindow(7, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    EXPECT_TRUE(answers.empty()); // never from inside the request
    // The answers arrive once qWaitFor runs the event loop, and both requests must be answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 2000));
    for (const GrabOutcome& o : answers) {
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.detail, QStringLiteral("no portal"));
    }
    EXPECT_TRUE(backend->windows().empty());
    EXPECT_EQ(backend->keepWindowContents(), nullptr);
}

} // namespace
