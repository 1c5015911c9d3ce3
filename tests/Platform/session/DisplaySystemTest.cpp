/*
 * Checks how a forced value, the session type and the Wayland display name together pick X11 or
 * Wayland. A recognised forced value wins; otherwise a Wayland session type or display name
 * decides, and X11 is what remains.
 */
#include "session/DisplaySystem.h"

#include <gtest/gtest.h>

using Platform::DisplaySystem::Kind;

TEST(DisplaySystem, TheVariableForcesElseTheSessionDecides)
{
    struct Case {
        const char* forced;
        const char* sessionType;
        const char* waylandDisplay;
        Kind kind;
    };
    // Letter case and stray blanks must not matter: "Wayland " and " Portal" still match.
    const Case cases[] = {
        {"", "", "", Kind::X11},
        {"", "x11", "", Kind::X11},
        {"", "wayland", "", Kind::Wayland},
        {"", "Wayland ", "", Kind::Wayland},
        {"", "", "wayland-1", Kind::Wayland}, // a Wayland display without the session's word
        {"x11", "wayland", "wayland-1", Kind::X11},
        {" Portal", "x11", "", Kind::Wayland},
        {"other", "wayland", "", Kind::Wayland}, // an unknown value forces nothing here
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::DisplaySystem::of(c.forced, c.sessionType, c.waylandDisplay), c.kind)
            << c.forced << "|" << c.sessionType << "|" << c.waylandDisplay;
}
