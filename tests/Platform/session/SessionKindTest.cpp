#include "grab/CaptureBackends.h"
#include "session/SessionKind.h"

#include <gtest/gtest.h>

using namespace Platform;

// Recording follows the capture backend's choice: a screen grabbed through the portal but
// recorded from the X server (or the other way round) would be black in one of them.
TEST(SessionKind, RecordingUsesThePortalsExactlyWhenCaptureDoes)
{
    struct Case {
        const char* forced;
        bool waylandSession;
        bool portals;
    };
    const Case cases[] = {
        {"", false, false},     {"", true, true},        {"x11", true, false},
        {" X11", false, false}, {"portal", false, true}, {"Portal ", true, true},
    };
    for (const Case& c : cases) {
        const QString forced = QString::fromLatin1(c.forced);
        EXPECT_EQ(SessionKind::portalsServe(forced, c.waylandSession), c.portals) << c.forced << c.waylandSession;
        const auto choice = CaptureBackends::make(forced, c.waylandSession);
        ASSERT_TRUE(choice.backend) << c.forced;
        // Only the portal's backend has a permission to ask for.
        EXPECT_EQ(choice.backend->capabilities().permissionToAsk, c.portals) << c.forced << c.waylandSession;
    }
}
