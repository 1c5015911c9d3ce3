#include "capture/Capture.h"
#include "capture/CaptureServices.h"
#include "common/Texts.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quilmo;
using QuilmoCore::RecorderError;
using QuilmoCore::Rect;

namespace {

// A desktop that answers every step when the test says so, and records what happened in order.
struct FakeDesk {
    std::vector<std::string> log;
    bool permission = true;
    std::function<void(std::optional<AreaSelection>)> pendingArea;
    std::function<void(std::optional<std::uint32_t>)> pendingWindow;
    std::function<void()> pendingCountdown;
    Screenshot::Done pendingGrab;
    std::uint32_t grabbedDisplay = 0;
    std::uint32_t grabbedWindow = 0;
    std::optional<Rect> grabbedArea;
    Platform::AlertRequest lastAlert;
    int countdownSeconds = 0;
    std::uint32_t countdownScreen = 0;
    QuilmoCore::Point pointer{10, 10};
    int kept = 0;
    int released = 0;

    std::vector<Platform::ScreenInfo> screens;
    CaptureServices services;

    FakeDesk()
    {
        Platform::ScreenInfo a;
        a.frame = Rect(0, 0, 1920, 1080);
        a.displayId = 11;
        Platform::ScreenInfo b;
        b.frame = Rect(1920, 0, 1280, 1024);
        b.displayId = 22;
        screens = {a, b};

        CaptureServices s;
        s.ensurePermission = [this] {
            log.push_back("permission");
            return permission;
        };
        s.selectArea = [this](auto done) {
            log.push_back("select");
            pendingArea = std::move(done);
        };
        s.pickWindow = [this](auto done) {
            log.push_back("pick");
            pendingWindow = std::move(done);
        };
        s.countdown = [this](int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) {
            log.push_back("countdown");
            countdownSeconds = seconds;
            countdownScreen = screen.displayId;
            pendingCountdown = std::move(done);
        };
        s.screens = [this] { return screens; };
        s.pointer = [this] { return pointer; };
        s.grabDisplay = [this](std::uint32_t id, Screenshot::Done done) {
            log.push_back("grab display");
            grabbedDisplay = id;
            pendingGrab = std::move(done);
        };
        s.grabWindow = [this](std::uint32_t id, Screenshot::Done done) {
            log.push_back("grab window");
            grabbedWindow = id;
            pendingGrab = std::move(done);
        };
        s.grabArea = [this](const Platform::ScreenInfo&, const Rect& rect, Screenshot::Done done) {
            log.push_back("grab area");
            grabbedArea = rect;
            pendingGrab = std::move(done);
        };
        s.shutter = [this] { log.push_back("shutter"); };
        s.beep = [this] { log.push_back("beep"); };
        s.alert = [this](const Platform::AlertRequest& alert) {
            log.push_back("alert");
            lastAlert = alert;
            return Platform::kFirstButton;
        };
        s.returnFocus = [this] { log.push_back("focus"); };
        s.keepWindowContents = [this] {
            ++kept;
            return std::shared_ptr<void>(new int(0), [this](void* p) {
                delete static_cast<int*>(p);
                ++released;
            });
        };
        s.settleMilliseconds = 0;
        services = s;
        Capture::setServices(std::move(s));
    }
    ~FakeDesk() { Capture::resetServices(); }

    void answerGrab(ShotResult result)
    {
        auto done = std::move(pendingGrab);
        pendingGrab = nullptr;
        done(std::move(result));
    }
};

struct Delivered {
    int count = 0;
    QImage image;
    std::function<void(QImage)> callback(std::vector<std::string>* log = nullptr)
    {
        return [this, log](QImage i) {
            ++count;
            image = i;
            if (log)
                log->push_back("done");
        };
    }
};

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST(CaptureFlow, ScreenCaptureDeliversOnceWithTheShutterFirst)
{
    FakeDesk desk;
    desk.pointer = {2000, 500}; // on the second screen
    Delivered delivered;
    Capture::run(CaptureMode::screen, 0, delivered.callback(&desk.log));
    EXPECT_TRUE(Capture::busy());
    EXPECT_EQ(desk.grabbedDisplay, 22u);
    desk.answerGrab({picture(1280, 1024), std::nullopt});
    EXPECT_EQ(delivered.count, 1);
    EXPECT_EQ(delivered.image.size(), QSize(1280, 1024));
    EXPECT_FALSE(Capture::busy());
    const std::vector<std::string> expected = {"permission", "grab display", "shutter", "done"};
    EXPECT_EQ(desk.log, expected);
}

TEST(CaptureFlow, EveryEndingLeavesTheNextCaptureFree)
{
    struct Case {
        const char* name;
        CaptureMode mode;
        std::function<void(FakeDesk&)> end;
        int delivered;
        std::vector<std::string> tail; // what happens after the grab is asked for, or after the overlay
    };
    const Case cases[] = {
        {"area cancelled", CaptureMode::area, [](FakeDesk& d) { d.pendingArea(std::nullopt); }, 0, {}},
        {"window cancelled", CaptureMode::window, [](FakeDesk& d) { d.pendingWindow(std::nullopt); }, 0, {}},
        {"area too small",
         CaptureMode::area,
         [](FakeDesk& d) {
             d.pendingArea(AreaSelection{d.screens[0], Rect(0, 0, 15, 200)});
             d.answerGrab({std::nullopt, std::nullopt});
         },
         0,
         {"grab area"}},
        {"window closed",
         CaptureMode::window,
         [](FakeDesk& d) {
             d.pendingWindow(7u);
             d.answerGrab({std::nullopt, RecorderError::failed(QStringLiteral("a janela foi fechada"))});
         },
         0,
         {"grab window", "beep", "alert", "focus"}},
        {"window taken",
         CaptureMode::window,
         [](FakeDesk& d) {
             d.pendingWindow(7u);
             d.answerGrab({picture(30, 20), std::nullopt});
         },
         1,
         {"grab window", "shutter"}},
    };
    for (const Case& c : cases) {
        FakeDesk desk;
        Delivered delivered;
        Capture::run(c.mode, 0, delivered.callback());
        ASSERT_TRUE(Capture::busy()) << c.name;
        // A second command while this one runs is ignored, also its permission check.
        Capture::run(CaptureMode::screen, 0, delivered.callback());
        EXPECT_EQ(desk.log.size(), 2u) << c.name;
        desk.log.clear();
        c.end(desk);
        EXPECT_EQ(delivered.count, c.delivered) << c.name;
        EXPECT_FALSE(Capture::busy()) << c.name;
        EXPECT_EQ(desk.log, c.tail) << c.name;
        // The server stops keeping window contents once the capture is over.
        EXPECT_EQ(desk.kept, 1) << c.name;
        EXPECT_EQ(desk.released, 1) << c.name;

        // The next command runs normally.
        desk.log.clear();
        Capture::run(CaptureMode::screen, 0, delivered.callback());
        EXPECT_EQ(desk.log, (std::vector<std::string>{"permission", "grab display"})) << c.name;
        desk.answerGrab({picture(4, 4), std::nullopt});
        EXPECT_FALSE(Capture::busy()) << c.name;
    }
}

TEST(CaptureFlow, AFailureIsExplainedWithTheErrorMessageAndFocusGoesBackAfterIt)
{
    FakeDesk desk;
    Delivered delivered;
    Capture::run(CaptureMode::screen, 0, delivered.callback());
    desk.answerGrab({std::nullopt, RecorderError::failed(QStringLiteral("nenhuma tela encontrada"))});
    EXPECT_EQ(delivered.count, 0);
    EXPECT_EQ(desk.lastAlert.message, QStringLiteral("Não deu para tirar a foto"));
    EXPECT_EQ(desk.lastAlert.informativeText,
              RecorderError::failed(QStringLiteral("nenhuma tela encontrada")).message());
    const std::vector<std::string> expected = {"permission", "grab display", "beep", "alert", "focus"};
    EXPECT_EQ(desk.log, expected);
    EXPECT_FALSE(Capture::busy());
}

TEST(CaptureFlow, AGrabThatNeverAnswersFailsInsteadOfBlockingEveryLaterCapture)
{
    FakeDesk desk;
    CaptureServices quick = desk.services;
    quick.grabTimeoutMilliseconds = 50;
    Capture::setServices(quick);
    Delivered delivered;
    Capture::run(CaptureMode::screen, 0, delivered.callback());
    ASSERT_TRUE(QTest::qWaitFor([] { return !Capture::busy(); }, 2000));
    EXPECT_EQ(desk.log, (std::vector<std::string>{"permission", "grab display", "beep", "alert", "focus"}));
    EXPECT_EQ(desk.lastAlert.informativeText,
              RecorderError::failed(QString::fromUtf8("a captura não respondeu")).message());
    // The late answer changes nothing.
    desk.answerGrab({picture(4, 4), std::nullopt});
    EXPECT_EQ(delivered.count, 0);
    EXPECT_FALSE(Capture::busy());
}

TEST(CaptureFlow, RefusedPermissionLeavesNothingBusy)
{
    FakeDesk desk;
    desk.permission = false;
    Delivered delivered;
    Capture::run(CaptureMode::area, 0, delivered.callback());
    EXPECT_FALSE(Capture::busy());
    EXPECT_EQ(desk.log, (std::vector<std::string>{"permission"}));
}

TEST(CaptureFlow, DelaysCountDownOnTheChosenScreenAfterHandingFocusBack)
{
    {
        FakeDesk desk;
        desk.pointer = {1920, 10}; // the left edge of the second screen belongs to it
        Delivered delivered;
        Capture::run(CaptureMode::screen, 5, delivered.callback());
        EXPECT_EQ(desk.log, (std::vector<std::string>{"permission", "focus", "countdown"}));
        EXPECT_EQ(desk.countdownSeconds, 5);
        EXPECT_EQ(desk.countdownScreen, 22u);
        // A hotkey during the countdown does nothing.
        Capture::run(CaptureMode::screen, 0, delivered.callback());
        EXPECT_EQ(desk.log.size(), 3u);
        desk.pendingCountdown();
        EXPECT_EQ(desk.log.back(), "grab display");
        desk.answerGrab({picture(8, 8), std::nullopt});
        EXPECT_EQ(delivered.count, 1);
        EXPECT_FALSE(Capture::busy());
    }
    {
        FakeDesk desk;
        Delivered delivered;
        Capture::run(CaptureMode::area, 3, delivered.callback());
        desk.pendingArea(AreaSelection{desk.screens[1], Rect(2000, 100, 300, 200)});
        EXPECT_EQ(desk.log, (std::vector<std::string>{"permission", "select", "focus", "countdown"}));
        EXPECT_EQ(desk.countdownScreen, 22u);
        desk.pendingCountdown();
        ASSERT_TRUE(desk.grabbedArea);
        EXPECT_EQ(*desk.grabbedArea, Rect(2000, 100, 300, 200));
        desk.answerGrab({picture(300, 200), std::nullopt});
        EXPECT_EQ(delivered.count, 1);
    }
    {
        // A window is taken at once after the pick, whatever the delay.
        FakeDesk desk;
        Delivered delivered;
        Capture::run(CaptureMode::window, 10, delivered.callback());
        desk.pendingWindow(42u);
        EXPECT_EQ(desk.log, (std::vector<std::string>{"permission", "pick", "grab window"}));
        EXPECT_EQ(desk.grabbedWindow, 42u);
        desk.answerGrab({picture(2, 2), std::nullopt});
    }
}

} // namespace
