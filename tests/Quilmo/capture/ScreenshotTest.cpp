/*
 * Checks what a Screenshot grab gives back and which rectangle it asks the display system for,
 * using a fake backend that records the requests. A test starts a grab through await(), which runs
 * the event loop until the Done callback has delivered a ShotResult, and then compares the result
 * with the backend's records. A result holds an image, an error, or neither when the area was too
 * small. Rects handed to area() count y from the bottom of the screen, while the recorded areas
 * count it from the top.
 */
#include "capture/Screenshot.h"
#include "capture/OverlayStage.h"
#include "support/FakeCapture.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Quilmo;
using QuilmoCore::Rect;

namespace {

// Pixels on demand from a fake display system, grabbed through a stage of its own.
struct Rig {
    Testing::FakeCaptureServices services;
    Testing::FakeCaptureBackend backend;
    // Members are built in this order, so backend and services exist before the stage that takes
    // them; destruction runs the other way round.
    OverlayStage stage{backend, services};
    Screenshot shot{stage};
};

// Runs the event loop until the grab has answered.
ShotResult await(std::function<void(Screenshot::Done)> start)
{
    std::optional<ShotResult> result;
    start([&](ShotResult r) { result = std::move(r); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
    // After a timeout the expectation above has already failed, and an empty result lets the
    // caller go on to its own checks.
    return result.value_or(ShotResult{});
}

TEST(Screenshot, ADisplayIsGrabbedWholeAndAnUnknownOneFallsBackToTheFirst)
{
    Rig rig;
    auto& source = rig.backend;
    const Platform::ScreenInfo screen = Platform::Screens::list().front();
    for (const std::uint32_t id : {screen.displayId, 0xdeadbeefu}) {
        // Emptied in each pass, so the single area expected below belongs to this grab alone.
        source.areas.clear();
        const ShotResult r = await([&](auto done) { rig.shot.display(id, done); });
        ASSERT_TRUE(r.image);
        ASSERT_EQ(source.areas.size(), 1u);
        EXPECT_EQ(source.areas.front(), screen.nativeGeometry);
        EXPECT_EQ(r.image->size(), screen.nativeGeometry.size());
    }
}

TEST(Screenshot, AnAreaIsCutToItsScreenAndASmallOneGivesNothingWithoutAGrab)
{
    Rig rig;
    auto& source = rig.backend;
    const Platform::ScreenInfo screen = Platform::Screens::list().front();
    const double h = screen.frame.height();

    // The rect's top edge lies h - 350 + 150 = h - 200 above the bottom, which is 200 from the
    // top.
    ShotResult r = await([&](auto done) { rig.shot.area(screen, Rect(100, h - 350, 300, 150), done); });
    ASSERT_TRUE(r.image);
    EXPECT_EQ(source.areas.back(), QRect(100, 200, 300, 150));

    // Reaching past the right edge: only the part on the screen.
    const double w = screen.frame.width();
    // Starting 40 short of the right edge, 160 of the 200 width fall outside and 40 remain. The
    // top is h - (h - 100 + 50) = 50.
    r = await([&](auto done) { rig.shot.area(screen, Rect(w - 40, h - 100, 200, 50), done); });
    ASSERT_TRUE(r.image);
    EXPECT_EQ(source.areas.back(), QRect(int(w) - 40, 50, 40, 50));

    source.areas.clear();
    // One short side is enough: 15 wide is too small although the area is 200 tall.
    r = await([&](auto done) { rig.shot.area(screen, Rect(10, 10, 15, 200), done); });
    EXPECT_FALSE(r.image);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(source.areas.empty());
}

TEST(Screenshot, AnAreaOnAScreenThatIsGoneIsAFailure)
{
    Rig rig;
    Platform::ScreenInfo unplugged = Platform::Screens::list().front();
    // Flipping bits yields a different id while the frame stays that of a real screen, so the
    // failure comes from the id and not from the geometry.
    unplugged.displayId ^= 0x5a5a5a5au;
    const ShotResult r = await([&](auto done) { rig.shot.area(unplugged, Rect(10, 10, 100, 100), done); });
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(),
              QuilmoCore::RecorderError::failed(QString::fromUtf8("a tela da área não foi encontrada")).message());
}

TEST(Screenshot, WindowGrabsReportAClosedWindowAndKeepTwoPixelsASide)
{
    Rig rig;
    auto& source = rig.backend;
    source.windowAnswer = Platform::GrabOutcome::failed(Platform::GrabFailure::WindowGone, {});
    ShotResult r = await([&](auto done) { rig.shot.window(77, done); });
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(), QuilmoCore::RecorderError::failed(QStringLiteral("a janela foi fechada")).message());
    EXPECT_EQ(source.windowGrabs, std::vector<std::uint32_t>{77});

    // An image 1 wide comes back 2 wide, and its height of 40 is left alone.
    source.windowAnswer = Platform::GrabOutcome::success(QImage(1, 40, QImage::Format_ARGB32));
    r = await([&](auto done) { rig.shot.window(78, done); });
    ASSERT_TRUE(r.image);
    EXPECT_EQ(r.image->size(), QSize(2, 40));

    // The server's own words go to the log; the user reads what it means.
    source.windowAnswer = Platform::GrabOutcome::failed(Platform::GrabFailure::Refused, QStringLiteral("BadMatch"));
    r = await([&](auto done) { rig.shot.window(79, done); });
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(),
              QuilmoCore::RecorderError::failed(QString::fromUtf8("o servidor gráfico recusou a captura")).message());
}

TEST(Screenshot, OurOwnWindowsAreOffTheScreenDuringTheGrabAndComeBackInPlace)
{
    Rig rig;
    auto& source = rig.backend;
    QWidget editor;
    editor.setWindowTitle(QStringLiteral("Lumzo — 10 × 10"));
    editor.setGeometry(40, 50, 200, 120);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QRect before = editor.geometry();
    // Starts as true, so the check fails if the hook is never run.
    bool visibleDuringGrab = true;
    source.whileGrabbing = [&] { visibleDuringGrab = editor.isVisible(); };
    const ShotResult r = await([&](auto done) { rig.shot.display(0, done); });
    ASSERT_TRUE(r.image);
    EXPECT_FALSE(visibleDuringGrab);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.geometry(), before);
}

} // namespace
