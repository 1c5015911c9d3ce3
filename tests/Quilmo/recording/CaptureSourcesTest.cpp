/*
 * Checks how raw lists of screens, windows and sound sources become the choices offered to the
 * user, and how a chosen target becomes a capture filter. The inputs are plain values built here,
 * so no real desktop is asked. Most tests share the same two screens, whose order matters because
 * the first one is the fallback.
 */
#include "recording/CaptureSources.h"
#include "recorder/SoundSources.h"

#include <gtest/gtest.h>

namespace {

using namespace Quilmo;
using QuilmoCore::Rect;

// Primary 1920 × 1080 at the origin; a second screen to its right.
std::vector<Platform::ScreenInfo> twoScreens()
{
    Platform::ScreenInfo primary;
    primary.frame = Rect(0, 0, 1920, 1080);
    primary.displayId = 11;
    primary.name = "HDMI-1";
    primary.nativeGeometry = QRect(0, 0, 1920, 1080);
    // Starts as a copy, so fields not set below equal the primary's. The frame is in points and
    // nativeGeometry in pixels: 1280 × 1024 at scale 2 is 2560 × 2048.
    Platform::ScreenInfo second = primary;
    second.frame = Rect(1920, 0, 1280, 1024);
    second.displayId = 22;
    second.name = "";
    second.scale = 2;
    second.nativeGeometry = QRect(1920, 0, 2560, 2048);
    return {primary, second};
}

// The defaults describe an ordinary window of another program: layer 0 and a pid other than the
// 4242 that the windows test passes as its own. A row names only what should get it left out.
Platform::ListedWindow listed(std::uint32_t id, Rect topLeftFrame, QString title, std::int32_t pid = 100,
                              std::ptrdiff_t layer = 0)
{
    return {{id, pid, layer, topLeftFrame}, QRect(), std::move(title)};
}

TEST(CaptureSources, DisplaysKeepTheScreenOrderAndNameUnnamedOnesTela)
{
    const auto d = CaptureSources::displays(twoScreens());
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], (DisplayChoice{11, "HDMI-1", {Rect(0, 0, 1920, 1080), 1}}));
    EXPECT_EQ(d[1].name, "Tela");
    EXPECT_EQ(d[1].geometry.scale, 2);
}

TEST(CaptureSources, WindowsAreOrdinaryTitledForeignAndBelongToTheScreenOfTheirCentre)
{
    const auto screens = twoScreens();
    const std::vector<Platform::ListedWindow> windows = {
        listed(1, Rect(100, 100, 400, 300), "Notes"),
        listed(2, Rect(1700, 100, 600, 300), "Across"), // centre at x 2000: second screen
        listed(3, Rect(100, 100, 400, 300), ""),        // no title
        listed(4, Rect(100, 100, 400, 300), "Tooltip", 100, 30),
        listed(5, Rect(100, 100, 400, 300), "Ours by pid", 4242),
        listed(6, Rect(100, 100, 400, 300), "Ours by id"),
        listed(7, Rect(100, 100, 400, 300), "Utility"), // not normal or dialog
        listed(8, Rect(100, 100, 400, 300), "No class"),
        listed(9, Rect(100, 100, 400, 300), "Closed since"), // no facts: gone
        listed(10, Rect(-900, 5000, 400, 300), "Nowhere"),   // centre on no screen
    };
    // Matched to the windows by id, not by position: id 9 has no entry, so the tenth window's fact
    // is the ninth here. The flag is false for a window that is neither normal nor a dialog, and
    // an empty class also drops the window.
    const std::vector<Platform::WindowFact> facts = {
        {1, "Gedit", true}, {2, "XTerm", true}, {3, "A", true}, {4, "A", true},    {5, "Lumzo", true},
        {6, "Lumzo", true}, {7, "A", false},    {8, "", true},  {10, "Far", true},
    };
    // Own windows are recognised in two ways: by the pid 4242, which drops window 5, and by the
    // listed id 6, whose pid is the foreign 100.
    const auto w = CaptureSources::windows(windows, facts, screens, 4242, {6});
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], (WindowChoice{1, "Gedit — Notes", {400, 300}, 11}));
    EXPECT_EQ(w[1].id, 2u);
    EXPECT_EQ(w[1].displayID, 22u);
    EXPECT_EQ(w[2].id, 10u);
    EXPECT_EQ(w[2].displayID, 11u); // the first display
}

TEST(CaptureSources, MicrophonesLeaveMonitorsOut)
{
    Platform::SoundSourceList list;
    list.sources = {
        {"nullsink.monitor", "Monitor of Null", true}, {"virtmic", "Virtual mic", false}, {"usb", "", false}};
    list.defaultSource = "virtmic";
    // The order of the sources is kept, and a source without a description is shown by its id, as
    // "usb" is.
    EXPECT_EQ(CaptureSources::microphones(list),
              (std::vector<MicrophoneChoice>{{"virtmic", "Virtual mic"}, {"usb", "usb"}}));
    EXPECT_EQ(CaptureSources::defaultMicrophone(list), std::optional<QString>("virtmic"));
    list.defaultSource = "nullsink.monitor"; // a monitor is no microphone to offer first
    EXPECT_EQ(CaptureSources::defaultMicrophone(list), std::nullopt);
}

TEST(CaptureSources, FiltersFallBackToTheFirstDisplayAndFailWithTheirReasons)
{
    const auto screens = twoScreens();
    const std::vector<Platform::ListedWindow> windows = {listed(1, Rect(0, 0, 10, 10), "x")};
    using QuilmoCore::RecorderError;
    // Takes the reason out of a failed result. std::get throws if the result is a filter or
    // another kind of error, so an unexpected success fails the test too.
    auto reason = [](const auto& r) { return std::get<RecorderError::Failed>(std::get<RecorderError>(r).kind).reason; };

    const auto second = CaptureSources::filterFrom(QuilmoCore::Target::Display{22}, 22, screens, windows, {5});
    // The filter carries the screen's pixel rectangle and scale, not its frame in points, along
    // with the window ids to leave out.
    EXPECT_EQ(std::get<QuilmoCore::CaptureFilter>(second),
              QuilmoCore::CaptureFilter(QuilmoCore::Filter::Display{22, QRect(1920, 0, 2560, 2048), 2, {5}}));
    // No screen has the id 99, as when a display was unplugged after it was chosen, so the first
    // screen is used.
    const auto gone = CaptureSources::filterFrom(QuilmoCore::Target::Area{}, 99, screens, windows, {});
    EXPECT_EQ(std::get<QuilmoCore::Filter::Display>(std::get<QuilmoCore::CaptureFilter>(gone)).displayId, 11u);
    // A window is looked up by its id alone; display 0 matches no screen and does no harm.
    const auto window = CaptureSources::filterFrom(QuilmoCore::Target::Window{1}, 0, screens, windows, {});
    EXPECT_EQ(std::get<QuilmoCore::CaptureFilter>(window), QuilmoCore::CaptureFilter(QuilmoCore::Filter::Window{1}));

    EXPECT_EQ(reason(CaptureSources::filterFrom(QuilmoCore::Target::Window{2}, 11, screens, windows, {})),
              "a janela foi fechada");
    // With no screens there is no first one to fall back to, so this is the case where a display
    // target fails.
    EXPECT_EQ(reason(CaptureSources::filterFrom(QuilmoCore::Target::MainDisplay{}, 11, {}, windows, {})),
              "nenhuma tela encontrada");
}

} // namespace
