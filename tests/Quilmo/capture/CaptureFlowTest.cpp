/*
 * Runs whole captures through CaptureController on fake services and a fake backend, and checks
 * the order of effects, the number of deliveries and that the controller is free again. Services
 * and backend write to one shared log, so permission, grab, shutter, alert and focus can be
 * compared as a single sequence. A test calls run, answers the overlay through select or pick
 * where there is one, waits for the pending grab and answers it. Because grabs are normally held,
 * the controller can also be examined, commanded again or destroyed in the middle of a capture.
 */
#include "capture/CaptureController.h"
#include "common/Texts.h"
#include "support/FakeCapture.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quilmo;
using Quilmo::Testing::FakeCaptureBackend;
using Quilmo::Testing::FakeCaptureServices;
using QuilmoCore::RecorderError;
using QuilmoCore::Rect;

namespace {

using Log = std::vector<std::string>;

// One controller on a fake desktop of two screens, grabs held until the test answers them.
struct Rig {
    // Services and backend are declared ahead of the controller, so they are destroyed after it.
    FakeCaptureServices services;
    FakeCaptureBackend backend;
    std::unique_ptr<CaptureController> controller;

    Rig()
    {
        // The two screens meet at x = 1920 and have different ids, so a test can tell from the
        // native rectangle or the id which one was chosen.
        Platform::ScreenInfo a;
        a.frame = Rect(0, 0, 1920, 1080);
        a.nativeGeometry = QRect(0, 0, 1920, 1080);
        a.displayId = 11;
        Platform::ScreenInfo b;
        b.frame = Rect(1920, 0, 1280, 1024);
        b.nativeGeometry = QRect(1920, 0, 1280, 1024);
        b.displayId = 22;
        services.screenList = {a, b};
        backend.holdGrabs = true;
        // Both fakes append to the same log; with separate logs the order between a grab and the
        // shutter could not be checked.
        backend.log = &services.log;
        controller = std::make_unique<CaptureController>(backend, services);
    }
    ~Rig()
    {
        // The controller goes while its fakes still exist. Deletions it deferred are then sent by
        // hand, as no event loop is running here to do it, and nothing is left over for the next
        // test.
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const Platform::ScreenInfo& screen(int i) const { return services.screenList[static_cast<std::size_t>(i)]; }
    // Ends the selection as the overlay would, without mouse events; nullopt stands for a
    // cancelled one. The rectangle is in global points.
    void select(std::optional<AreaSelection> s) { controller->areaSelector().finish(std::move(s)); }
    void pick(std::optional<std::uint32_t> id) { controller->windowPicker().finish(id); }
};

// Records what a capture hands over. The callback keeps a pointer to this object, so it must stay
// in place for as long as a capture may still call it.
struct Delivered {
    int count = 0;
    QImage image;
    std::function<void(QImage)> callback(Log* log = nullptr)
    {
        return [this, log](QImage i) {
            ++count;
            image = i;
            // Written only when a log is given. It puts the delivery itself into the sequence,
            // which is how a test proves that the shutter came before it.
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
    Rig rig;
    rig.services.pointerAt = {2000, 500}; // on the second screen
    Delivered delivered;
    rig.controller->run(CaptureMode::screen, 0, delivered.callback(&rig.services.log));
    EXPECT_TRUE(rig.controller->busy());
    // run may return before the grab has been asked for, so the event loop has to turn. The 2000
    // ms is an upper limit, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(rig.backend.pending); }, 2000));
    // The whole second screen in native pixels, because the pointer's x of 2000 is past the border
    // at 1920.
    EXPECT_EQ(rig.backend.areas.back(), QRect(1920, 0, 1280, 1024));
    rig.backend.answerPending(Platform::GrabOutcome::success(picture(1280, 1024)));
    EXPECT_EQ(delivered.count, 1);
    EXPECT_EQ(delivered.image.size(), QSize(1280, 1024));
    EXPECT_FALSE(rig.controller->busy());
    EXPECT_EQ(rig.services.log, (Log{"permission", "grab area", "shutter", "done"}));
}

TEST(CaptureFlow, EveryEndingLeavesTheNextCaptureFree)
{
    using Grab = Platform::GrabOutcome;
    // One way for a capture to end: end plays the user's answer and, where a grab follows, the
    // backend's as well. It runs after the log is cleared, so tail does not include the permission
    // check.
    struct Case {
        const char* name;
        CaptureMode mode;
        std::function<void(Rig&)> end;
        int delivered;
        Log tail; // what happens after the overlay answers
    };
    const Case cases[] = {
        {"area cancelled", CaptureMode::area, [](Rig& r) { r.select(std::nullopt); }, 0, {}},
        {"window cancelled", CaptureMode::window, [](Rig& r) { r.pick(std::nullopt); }, 0, {}},
        {"area too small",
         CaptureMode::area,
         [](Rig& r) {
             // A width of 15 is under the smallest side of 16, whatever the height. It ends as
             // quietly as a cancelled selection: no grab and no alert.
             r.select(AreaSelection{r.screen(0), Rect(0, 0, 15, 200)});
         },
         0,
         {}},
        {"window closed",
         CaptureMode::window,
         [](Rig& r) {
             // The pick asks for the window grab at once, so it can be answered on the next line
             // without waiting.
             r.pick(7u);
             r.backend.answerPending(Grab::failed(Platform::GrabFailure::WindowGone, {}));
         },
         0,
         {"grab window", "beep", "alert", "focus"}},
        {"window taken",
         CaptureMode::window,
         [](Rig& r) {
             r.pick(7u);
             r.backend.answerPending(Grab::success(picture(30, 20)));
         },
         1,
         {"grab window", "shutter"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own Rig, so an ending that leaves something behind cannot affect the
        // next case.
        Rig rig;
        Delivered delivered;
        rig.controller->run(c.mode, 0, delivered.callback());
        ASSERT_TRUE(rig.controller->busy()) << c.name;
        // A second command while this one runs is ignored, also its permission check.
        rig.controller->run(CaptureMode::screen, 0, delivered.callback());
        EXPECT_EQ(rig.services.log, Log{"permission"}) << c.name;
        rig.services.log.clear();
        c.end(rig);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.controller->busy(); }, 2000)) << c.name;
        EXPECT_EQ(delivered.count, c.delivered) << c.name;
        EXPECT_EQ(rig.services.log, c.tail) << c.name;
        // The server stops keeping window contents once the capture is over.
        QCoreApplication::processEvents();
        // Both are running counts: equality means that each hold was given back, not that none was
        // taken.
        EXPECT_EQ(rig.backend.kept, rig.backend.released) << c.name;

        // The next command runs normally.
        rig.services.log.clear();
        rig.controller->run(CaptureMode::screen, 0, delivered.callback());
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(rig.backend.pending); }, 2000)) << c.name;
        EXPECT_EQ(rig.services.log, (Log{"permission", "grab area"})) << c.name;
        rig.backend.answerPending(Platform::GrabOutcome::success(picture(4, 4)));
        EXPECT_FALSE(rig.controller->busy()) << c.name;
    }
}

TEST(CaptureFlow, AFailureIsExplainedAndFocusGoesBackAfterIt)
{
    Rig rig;
    Delivered delivered;
    rig.controller->run(CaptureMode::screen, 0, delivered.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(rig.backend.pending); }, 2000));
    // The detail "x" is a marker: the explanation checked below is built from the kind of failure
    // and not from this text.
    rig.backend.answerPending(Platform::GrabOutcome::failed(Platform::GrabFailure::NoDisplay, QStringLiteral("x")));
    EXPECT_EQ(delivered.count, 0);
    EXPECT_EQ(rig.services.lastAlert.message, QStringLiteral("Não deu para tirar a foto"));
    EXPECT_EQ(rig.services.lastAlert.informativeText,
              RecorderError::failed(QString::fromUtf8("não há tela para capturar")).message());
    // Focus goes back only after the alert; the other way round, the alert would take it away
    // again.
    EXPECT_EQ(rig.services.log, (Log{"permission", "grab area", "beep", "alert", "focus"}));
    EXPECT_FALSE(rig.controller->busy());
}

TEST(CaptureFlow, AGrabThatNeverAnswersFailsInsteadOfBlockingEveryLaterCapture)
{
    Rig rig;
    // Shortens the wait for an answer, so the capture gives up well within the 2000 ms allowed
    // below.
    rig.controller->setTimings({0, 50});
    Delivered delivered;
    rig.controller->run(CaptureMode::screen, 0, delivered.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.controller->busy(); }, 2000));
    // Ends with the same steps as a failure reported by the backend; only the explanation differs.
    EXPECT_EQ(rig.services.log, (Log{"permission", "grab area", "beep", "alert", "focus"}));
    EXPECT_EQ(rig.services.lastAlert.informativeText,
              RecorderError::failed(QString::fromUtf8("a captura não respondeu")).message());
    // The late answer changes nothing.
    rig.backend.answerPending(Platform::GrabOutcome::success(picture(4, 4)));
    EXPECT_EQ(delivered.count, 0);
    EXPECT_FALSE(rig.controller->busy());
}

TEST(CaptureFlow, WhereTheSystemAsksItselfARefusalIsExplainedAndItsChooserPicksTheWindow)
{
    using Grab = Platform::GrabOutcome;
    using Platform::GrabFailure;
    // Here log holds the whole sequence from the permission check on, as nothing is cleared in
    // between.
    struct Case {
        const char* name;
        CaptureMode mode;
        std::optional<Grab> answer; // of the area grabs (the overlays' stills too); else held
        // Called for window cases only. The other cases leave it empty, and calling an empty
        // std::function would throw.
        std::function<void(Rig&)> end;
        int delivered;
        Log log;
    };
    // The area case lists "grab area" twice, matching the two screens of the Rig, yet the refusal
    // is explained once. Closing the chooser is the user's own choice and brings no explanation.
    const Case cases[] = {
        {"screen refused",
         CaptureMode::screen,
         Grab::failed(GrabFailure::Denied, {}),
         {},
         0,
         {"permission", "grab area", "explain permission"}},
        // The overlays never show over a screen we may not read.
        {"area refused before the overlays",
         CaptureMode::area,
         Grab::failed(GrabFailure::Denied, {}),
         {},
         0,
         {"permission", "grab area", "grab area", "explain permission"}},
        {"chooser closed",
         CaptureMode::window,
         std::nullopt,
         [](Rig& r) { r.backend.answerPending(Grab::failed(GrabFailure::Cancelled, {})); },
         0,
         {"permission", "grab window"}},
        {"chooser refused",
         CaptureMode::window,
         std::nullopt,
         [](Rig& r) { r.backend.answerPending(Grab::failed(GrabFailure::Denied, {})); },
         0,
         {"permission", "grab window", "explain permission"}},
        {"chosen window",
         CaptureMode::window,
         std::nullopt,
         [](Rig& r) { r.backend.answerPending(Grab::success(picture(30, 20))); },
         1,
         {"permission", "grab window", "shutter"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // With these settings window mode opens no picker and leaves the choice to the system, as
        // the checks below show.
        rig.backend.caps = {false, true, false};
        rig.backend.translucent = false;
        // One window is listed, so a picker that stays away is not explained by an empty list.
        rig.backend.windowList = {QuilmoCore::WindowInfo{}};
        if (c.answer) {
            // Area grabs now answer by themselves, so these cases need no answerPending.
            rig.backend.holdGrabs = false;
            rig.backend.areaAnswer = c.answer;
        }
        rig.controller->setTimings({0, 50});
        Delivered delivered;
        rig.controller->run(c.mode, 0, delivered.callback());
        if (c.mode == CaptureMode::window) {
            EXPECT_FALSE(rig.controller->windowPicker().running()) << c.name << ": no picker of ours";
            ASSERT_TRUE(QTest::qWaitFor([&] { return bool(rig.backend.pending); }, 2000)) << c.name;
            // No window has been chosen on our side, so the grab carries id 0 and the answer
            // brings the chosen window.
            EXPECT_EQ(rig.backend.windowGrabs, std::vector<std::uint32_t>{0}) << c.name;
            // The chooser waits on the user as long as it takes: no time limit of ours.
            QTest::qWait(120);
            // The 120 ms are more than twice the 50 set above, so a time limit on this grab would
            // have ended the capture by now.
            EXPECT_TRUE(rig.controller->busy()) << c.name;
            c.end(rig);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.controller->busy(); }, 2000)) << c.name;
        EXPECT_FALSE(rig.controller->areaSelector().running()) << c.name;
        EXPECT_EQ(delivered.count, c.delivered) << c.name;
        EXPECT_EQ(rig.services.log, c.log) << c.name;
    }
}

TEST(CaptureFlow, RefusedPermissionLeavesNothingBusy)
{
    Rig rig;
    rig.services.permission = false;
    Delivered delivered;
    rig.controller->run(CaptureMode::area, 0, delivered.callback());
    // Checked without waiting: a refusal has to be settled before run returns.
    EXPECT_FALSE(rig.controller->busy());
    EXPECT_FALSE(rig.controller->areaSelector().running());
    EXPECT_EQ(rig.services.log, (Log{"permission"}));
}

TEST(CaptureFlow, DelaysCountDownOnTheChosenScreenAfterHandingFocusBack)
{
    {
        Rig rig;
        rig.services.pointerAt = {1920, 10}; // the left edge of the second screen belongs to it
        Delivered delivered;
        rig.controller->run(CaptureMode::screen, 5, delivered.callback());
        // Focus is handed back before the countdown starts, so the user can prepare the other
        // program during it.
        EXPECT_EQ(rig.services.log, (Log{"permission", "focus", "countdown"}));
        EXPECT_EQ(rig.services.countdownSeconds, 5);
        EXPECT_EQ(rig.services.countdownScreen, 22u);
        // A hotkey during the countdown does nothing.
        rig.controller->run(CaptureMode::screen, 0, delivered.callback());
        // Still three entries: the ignored command did not even reach the permission check.
        EXPECT_EQ(rig.services.log.size(), 3u);
        // The fake keeps the end of the countdown as a function; calling it finishes the countdown
        // without five real seconds.
        rig.services.pendingCountdown();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(rig.backend.pending); }, 2000));
        rig.backend.answerPending(Platform::GrabOutcome::success(picture(8, 8)));
        EXPECT_EQ(delivered.count, 1);
        EXPECT_FALSE(rig.controller->busy());
    }
    {
        Rig rig;
        Delivered delivered;
        rig.controller->run(CaptureMode::area, 3, delivered.callback());
        // The area is chosen first and the countdown follows. Its screen is the one in the
        // selection, id 22, and not one looked up again later.
        rig.select(AreaSelection{rig.screen(1), Rect(2000, 100, 300, 200)});
        EXPECT_EQ(rig.services.log, (Log{"permission", "focus", "countdown"}));
        EXPECT_EQ(rig.services.countdownScreen, 22u);
        rig.services.pendingCountdown();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(rig.backend.pending); }, 2000));
        EXPECT_EQ(rig.backend.areas.back().size(), QSize(300, 200));
        rig.backend.answerPending(Platform::GrabOutcome::success(picture(300, 200)));
        EXPECT_EQ(delivered.count, 1);
    }
    {
        // A window is taken at once after the pick, whatever the delay.
        Rig rig;
        Delivered delivered;
        rig.controller->run(CaptureMode::window, 10, delivered.callback());
        rig.pick(42u);
        // Neither "focus" nor "countdown" appears, although a delay of 10 was asked for.
        EXPECT_EQ(rig.services.log, (Log{"permission", "grab window"}));
        EXPECT_EQ(rig.backend.windowGrabs, std::vector<std::uint32_t>{42u});
        rig.backend.answerPending(Platform::GrabOutcome::success(picture(2, 2)));
        EXPECT_EQ(delivered.count, 1);
    }
}

TEST(CaptureFlow, TwoControllersSideBySideKeepTheirOwnState)
{
    // The two Rigs share no fakes, so one could disturb the other only through static or
    // application-wide state.
    Rig first;
    Rig second;
    second.backend.windowList = {{5, 900, 0, Rect(0, 0, 100, 100)}};
    Delivered a;
    Delivered b;
    first.controller->run(CaptureMode::area, 0, a.callback());
    second.controller->run(CaptureMode::window, 0, b.callback());
    // Each runs its own session: the second's picker does not end the first's selection.
    EXPECT_TRUE(first.controller->areaSelector().running());
    EXPECT_TRUE(second.controller->windowPicker().running());
    EXPECT_TRUE(first.controller->busy());
    EXPECT_TRUE(second.controller->busy());
    EXPECT_EQ(first.backend.kept - first.backend.released, 2); // the capture's and the overlay's
    EXPECT_EQ(second.backend.kept - second.backend.released, 2);

    first.select(AreaSelection{first.screen(0), Rect(100, 100, 200, 100)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(first.backend.pending); }, 2000));
    // The first controller's grab went to its own backend only.
    EXPECT_TRUE(second.backend.areas.empty());
    EXPECT_TRUE(second.controller->windowPicker().running());
    first.backend.answerPending(Platform::GrabOutcome::success(picture(200, 100)));
    EXPECT_EQ(a.count, 1);
    EXPECT_FALSE(first.controller->busy());
    // Finishing the first capture must not free the second, whose picker is still open.
    EXPECT_TRUE(second.controller->busy());

    second.pick(5u);
    second.backend.answerPending(Platform::GrabOutcome::success(picture(100, 100)));
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(first.backend.windowGrabs, std::vector<std::uint32_t>{});
    EXPECT_EQ(second.backend.windowGrabs, std::vector<std::uint32_t>{5u});
    EXPECT_EQ(first.services.log, (Log{"permission", "grab area", "shutter"}));
    EXPECT_EQ(second.services.log, (Log{"permission", "grab window", "shutter"}));
}

TEST(CaptureFlow, AControllerGoneBeforeItsGrabAnswersDropsTheAnswer)
{
    Rig rig;
    Delivered delivered;
    rig.controller->run(CaptureMode::screen, 0, delivered.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(rig.backend.pending); }, 2000));
    // The backend still holds the answer callback while the controller is destroyed, so that
    // callback must not touch the controller when it is called next.
    rig.controller.reset();
    rig.backend.answerPending(Platform::GrabOutcome::success(picture(4, 4)));
    EXPECT_EQ(delivered.count, 0);
}

} // namespace
