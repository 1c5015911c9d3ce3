#include "session/SessionKind.h"

#include <gtest/gtest.h>

TEST(SessionKind, WaylandByTheSessionOrItsDisplayUnlessTheBackendIsForced)
{
    const struct {
        const char* sessionType;
        const char* waylandDisplay;
        const char* backend;
        bool wayland;
    } cases[] = {
        {"wayland", "", "", true},
        {"Wayland", "", "", true},
        {"", "wayland-0", "", true},    // a session manager that sets no type
        {"x11", "wayland-1", "", true}, // XWayland's type, on a Wayland desktop
        {"x11", "", "", false},
        {"tty", "", "", false},
        {"", "", "", false},
        {"wayland", "wayland-0", "x11", false},
        {"x11", "", " Portal ", true},
        {"x11", "", "other", false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] :
             {std::pair{"XDG_SESSION_TYPE", c.sessionType}, std::pair{"WAYLAND_DISPLAY", c.waylandDisplay},
              std::pair{"LUMZO_BACKEND", c.backend}})
            if (*value)
                environment.insert(QLatin1String(name), QLatin1String(value));
        EXPECT_EQ(Platform::SessionKind::wayland(environment), c.wayland)
            << c.sessionType << " / " << c.waylandDisplay << " / " << c.backend;
    }
}
