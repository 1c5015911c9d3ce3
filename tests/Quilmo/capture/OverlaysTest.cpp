/*
 * Sends synthetic mouse and key events to the area selection and window picker overlays on the
 * screens Qt reports, while the window list and the services are fakes. A session starts with
 * select or pick and ends with a single answer, which is empty after Escape, cancel, a screen
 * change or the start of another session. Answers and Picks count the calls, so a missing or
 * repeated answer shows. Global points have y growing upwards, while widgets and window frames
 * count from the top, hence the many subtractions from the screen height.
 */
#include "capture/AreaOverlay.h"
#include "capture/AreaSelector.h"
#include "capture/CaptureController.h"
#include "capture/PickerOverlay.h"
#include "capture/WindowPicker.h"
#include "support/FakeCapture.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Quilmo;
using QuilmoCore::Point;
using QuilmoCore::Rect;

namespace {

// The count is needed besides last, which is empty both before any answer and after an answer of
// "nothing". The callback points to this object, so it must not move while a session runs.
struct Answers {
    int count = 0;
    std::optional<AreaSelection> last;
    std::function<void(std::optional<AreaSelection>)> callback()
    {
        return [this](std::optional<AreaSelection> s) {
            ++count;
            last = s;
        };
    }
};

// The same record for picked window ids, with the same rule about staying in place.
struct Picks {
    int count = 0;
    std::optional<std::uint32_t> last;
    std::function<void(std::optional<std::uint32_t>)> callback()
    {
        return [this](std::optional<std::uint32_t> id) {
            ++count;
            last = id;
        };
    }
};

// The widget point of a global point on the primary screen.
QPoint at(QWidget* w, Point global)
{
    // Turns the upward y into Qt's downward one before mapping into the widget. On a screen 1080
    // high with its origin at zero, (100, 980) becomes (100, 100).
    const QPointF qt = Platform::Screens::fromGlobal(global, Platform::Screens::primaryQtGeometry());
    return w->mapFromGlobal(qt.toPoint());
}

// Deletes the overlays whose deletion was deferred, then handles the other events, so late effects
// of closing show up before the next check.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class Overlays : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Ends any running session before its overlays are cleaned up, so none stays on the screen
        // for the next test.
        controller.reset();
        settle();
    }
    AreaSelector& area() { return controller->areaSelector(); }
    WindowPicker& picker() { return controller->windowPicker(); }

    // Members are built in this order, and the controller's initialiser uses both fakes, so it has
    // to stay last.
    Testing::FakeCaptureServices services;
    Testing::FakeCaptureBackend backend;
    std::unique_ptr<CaptureController> controller = std::make_unique<CaptureController>(backend, services);
};

TEST_F(Overlays, ADragAnswersOnceWithTheScreenAndTheRectangleWhicheverWayItGoes)
{
    const double h = Platform::Screens::list().front().frame.height();
    struct Case {
        Point from, to;
    };
    const Case cases[] = {
        {{100, h - 100}, {400, h - 300}}, {{400, h - 300}, {100, h - 100}}, {{400, h - 100}, {100, h - 300}}};
    for (const Case& c : cases) {
        Answers answers;
        area().select(std::nullopt, answers.callback());
        const auto overlays = area().areaOverlays();
        // One overlay for each screen; the first is expected to lie on the first listed screen, as
        // the id check below confirms.
        ASSERT_EQ(overlays.size(), Platform::Screens::list().size());
        AreaOverlay* overlay = overlays.front();
        EXPECT_TRUE(overlay->isVisible());
        QTest::mousePress(overlay, Qt::LeftButton, {}, at(overlay, c.from));
        // A point in between that must not show up in the result: the press and the release alone
        // fix the corners.
        QTest::mouseMove(overlay, at(overlay, {250, h - 200}));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, at(overlay, c.to));
        EXPECT_EQ(answers.count, 1);
        ASSERT_TRUE(answers.last);
        // All three drags span x 100 to 400 and y h - 300 to h - 100, hence one origin and a size
        // of 300 by 200.
        EXPECT_EQ(answers.last->rect, Rect(100, h - 300, 300, 200));
        EXPECT_EQ(answers.last->screen.displayId, Platform::Screens::list().front().displayId);
        EXPECT_FALSE(area().running());
        EXPECT_TRUE(area().areaOverlays().empty());
        settle();
        // Deleting the closed overlays must not send a second answer.
        EXPECT_EQ(answers.count, 1);
    }
}

TEST_F(Overlays, AClickWithoutADragIsAnEmptyRectangleAndEscapeIsNothing)
{
    Answers click;
    area().select(std::nullopt, click.callback());
    AreaOverlay* overlay = area().areaOverlays().front();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_EQ(click.count, 1);
    ASSERT_TRUE(click.last);
    // A click still answers with a value, a rectangle of no size, which the caller can tell from
    // the empty answer of Escape.
    EXPECT_EQ(click.last->rect.size, QuilmoCore::Size{});

    Answers escape;
    area().select(QStringLiteral("Selecione o QR code."), escape.callback());
    overlay = area().areaOverlays().front();
    QTest::keyClick(overlay, Qt::Key_A); // other keys change nothing
    EXPECT_EQ(escape.count, 0);
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_EQ(escape.count, 1);
    EXPECT_FALSE(escape.last);
    EXPECT_FALSE(area().running());
    // A late release on the old overlay answers nobody.
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    // The old overlay still receives the release, so ending a session may schedule its deletion
    // but not delete it on the spot.
    EXPECT_EQ(escape.count, 1);
    // A keyboard grab left behind would keep sending key presses to the closed overlay.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(Overlays, StartingEitherOverlayEndsTheOtherFirst)
{
    Answers first;
    area().select(std::nullopt, first.callback());
    Answers second;
    // The first caller hears "nothing" before the new overlays are made.
    bool overlaysWhenAnswered = true;
    area().select(std::nullopt, [&](std::optional<AreaSelection> s) { second.callback()(s); });
    EXPECT_EQ(first.count, 1);
    EXPECT_FALSE(first.last);
    first = {};
    // The flag starts as true and turns false only if this callback runs and finds no session or
    // overlays, so the check further down also proves that it ran.
    area().select(std::nullopt, [&](std::optional<AreaSelection> s) {
        overlaysWhenAnswered = !area().areaOverlays().empty() && area().running();
        first.callback()(s);
    });
    EXPECT_EQ(second.count, 1);

    Picks picks;
    picker().pick(picks.callback());
    EXPECT_EQ(first.count, 1);
    EXPECT_FALSE(first.last);
    EXPECT_FALSE(overlaysWhenAnswered);
    EXPECT_TRUE(picker().running());
    EXPECT_TRUE(area().areaOverlays().empty());

    Answers third;
    area().select(std::nullopt, third.callback());
    EXPECT_EQ(picks.count, 1);
    EXPECT_FALSE(picks.last);
    EXPECT_TRUE(picker().pickerOverlays().empty());
    area().cancel();
    EXPECT_EQ(third.count, 1);
    // Without a running session cancel does nothing, so the count stays at one.
    area().cancel();
    EXPECT_EQ(third.count, 1);
}

TEST_F(Overlays, ThePickerChoosesTheFrontOrdinaryWindowOfAnotherProgram)
{
    // The picker leaves out windows of this process, so one entry below has to carry the real
    // process id.
    const auto me = static_cast<std::int32_t>(::getpid());
    // Front-most first, frames in top-left points.
    backend.windowList = QuilmoCore::WindowList{
        {1, 900, 3, Rect(0, 0, 800, 30)},      // a panel: not an ordinary window
        {2, me, 0, Rect(50, 50, 200, 200)},    // one of ours
        {3, 901, 0, Rect(100, 100, 300, 200)}, // half covered by ours
        {4, 902, 0, Rect(0, 0, 700, 500)},
    };
    const double h = Platform::Screens::list().front().frame.height();
    Picks picks;
    picker().pick(picks.callback());
    PickerOverlay* overlay = picker().pickerOverlays().front();

    struct Case {
        Point topLeft;
        std::optional<std::uint32_t> id;
    };
    // At (120, 120) windows 2, 3 and 4 overlap; 2 is ours, so 3 is chosen. Window 3 covers x from
    // 100 up to but not including 400, so 399 hits it and 400 falls through to 4.
    const Case cases[] = {{{10, 10}, 4u},   {{120, 120}, 3u}, {{60, 60}, 4u},
                          {{399, 150}, 3u}, {{400, 150}, 4u}, {{750, 550}, std::nullopt}};
    for (const Case& c : cases) {
        QTest::mouseMove(overlay, at(overlay, {c.topLeft.x, h - c.topLeft.y}));
        const auto hl = picker().highlighted();
        ASSERT_EQ(hl.has_value(), c.id.has_value()) << c.topLeft.x << "," << c.topLeft.y;
        if (hl) {
            EXPECT_EQ(hl->id, *c.id);
        }
    }
    QTest::mouseMove(overlay, at(overlay, {120, h - 120}));
    ASSERT_TRUE(picker().highlighted());
    // The frame starts 100 below the top and is 200 high, so its lower edge lies at h - 300 in
    // global points.
    EXPECT_EQ(picker().highlighted()->rect, Rect(100, h - 300, 300, 200));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, at(overlay, {120, h - 120}));
    EXPECT_EQ(picks.count, 1);
    EXPECT_EQ(picks.last, std::optional<std::uint32_t>(3u));
    EXPECT_FALSE(picker().running());

    // A click where no window qualifies, and Escape, end with nothing; the next pick is clean.
    Picks nothing;
    picker().pick(nothing.callback());
    overlay = picker().pickerOverlays().front();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, at(overlay, {750, h - 550}));
    EXPECT_EQ(nothing.count, 1);
    EXPECT_FALSE(nothing.last);
    Picks escaped;
    picker().pick(escaped.callback());
    QTest::keyClick(picker().pickerOverlays().front(), Qt::Key_Escape);
    EXPECT_EQ(escaped.count, 1);
    EXPECT_FALSE(escaped.last);
}

TEST_F(Overlays, AScreenChangeEndsEitherSessionWithNothingAndTheOverlaysGo)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    Answers area;
    // Needs this-> because the local variable area hides the fixture's method.
    this->area().select(std::nullopt, area.callback());
    ASSERT_FALSE(this->area().overlays().empty());
    // The signal is emitted by hand and no screen really changes; the session must end before emit
    // returns.
    emit qGuiApp->screenAdded(primary);
    EXPECT_EQ(area.count, 1);
    EXPECT_FALSE(area.last);
    EXPECT_TRUE(this->area().overlays().empty());

    Picks picks;
    picker().pick(picks.callback());
    emit qGuiApp->primaryScreenChanged(primary);
    EXPECT_EQ(picks.count, 1);
    EXPECT_FALSE(picks.last);
    // Only the running session is ended; a later change answers nobody again.
    emit qGuiApp->screenAdded(primary);
    EXPECT_EQ(area.count, 1);
    EXPECT_EQ(picks.count, 1);
}

TEST_F(Overlays, TheSizeLabelIsInWholePointsTruncated)
{
    // The fraction is cut off: rounding would give 301 for 300.9.
    EXPECT_EQ(AreaOverlay::sizeLabel(Rect(0, 0, 300.9, 200.2)), QString::fromUtf8("300 × 200"));
    EXPECT_EQ(AreaOverlay::sizeLabel(Rect(0, 0, 0, 0)), QString::fromUtf8("0 × 0"));
}

} // namespace
