/*
 * Checks where a countdown window is placed, how its number falls with each tick, and when its
 * callback runs. Several tests call tick() by hand so as not to wait for whole seconds, and one
 * lets the real timer run. The last tick hides the window at once, but the callback comes later
 * from the event loop and the window object goes through a deferred delete. Tests therefore wait
 * with settle() and then call flushDeletes() before they expect their QPointers to be null.
 */
#include "countdown/CountdownView.h"
#include "countdown/CountdownWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Quilmo;

namespace {

Platform::ScreenInfo screenAt(QuilmoCore::Rect frame, QRect qt)
{
    Platform::ScreenInfo s;
    s.frame = frame;
    s.qtGeometry = qt;
    return s;
}

Platform::ScreenInfo firstScreen()
{
    // front() on an empty list is undefined, so a platform without screens gives a default
    // ScreenInfo.
    const auto screens = Platform::Screens::list();
    return screens.empty() ? Platform::ScreenInfo{} : screens.front();
}

void flushDeletes()
{
    // Plain event processing can leave objects passed to deleteLater() waiting. A null receiver
    // with this event type deletes them all now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits until a finished countdown has answered (after its settle delay); a loaded machine only
// makes the wait longer.
void settle(const std::function<bool()>& answered)
{
    EXPECT_TRUE(QTest::qWaitFor(answered, 10000));
}

} // namespace

TEST(CountdownView, CentresOneHundredEightyPointsOnTheGivenScreen)
{
    struct Case {
        const char* name;
        Platform::ScreenInfo screen;
        // Half the space left beside the 180 square, added to the Qt origin. For the primary, x is
        // 1280 + (1920 - 180) / 2 = 2150 and y is 1024 + (1080 - 180) / 2 = 1474. In the odd case
        // 592.5 becomes 593 and 293.5 becomes 294.
        QRect expected;
    };
    // The primary's Qt origin is (1280, 1024) because a 1280 x 1024 monitor sits left of and above it.
    const Case cases[] = {
        {"primary", screenAt({0, 0, 1920, 1080}, {1280, 1024, 1920, 1080}), {2150, 1474, 180, 180}},
        {"left of and above the primary",
         screenAt({-1280, 1080, 1280, 1024}, {0, 0, 1280, 1024}),
         {550, 422, 180, 180}},
        {"odd size rounds half away", screenAt({0, 0, 1365, 767}, {0, 0, 1365, 767}), {593, 294, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountdownWindow::geometryOn(c.screen), c.expected);
    }
}

TEST(CountdownView, ShowsTheNumberAtOnceAndCountsDownEachTick)
{
    const Platform::ScreenInfo screen = firstScreen();
    int calls = 0;
    CountdownView::run(3, screen, [&] { ++calls; });
    QPointer<CountdownWindow> w = CountdownView::window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(180, 180));
    EXPECT_EQ(w->geometry(), CountdownWindow::geometryOn(screen));
    // Clicks have to pass through to what lies beneath, and the window must not become the active
    // one either.
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(w->isActiveWindow());

    EXPECT_EQ(w->text(), "3");
    w->tick();
    EXPECT_EQ(w->text(), "2");
    w->tick();
    EXPECT_EQ(w->text(), "1");
    EXPECT_TRUE(w->isVisible());
    w->tick();
    // Off the screen at once; the answer follows once the screen beneath has repainted.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(CountdownView::window(), nullptr);
    EXPECT_EQ(calls, 0);
    w->tick(); // a late tick changes nothing
    settle([&] { return calls > 0; });
    flushDeletes();
    // Still one call, so the late tick has not queued a second answer.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.isNull());
}

TEST(CountdownView, TheWindowIsGoneWhenTheCallbackRuns)
{
    bool visibleAtCallback = true;
    // -1 means the callback hasn't run, which keeps "no answer yet" apart from the expected count
    // of 0.
    int countdownsOnScreen = -1;
    CountdownView::run(1, firstScreen(), [&] {
        countdownsOnScreen = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<CountdownWindow*>(top) && top->isVisible())
                ++countdownsOnScreen;
        visibleAtCallback = CountdownView::window() != nullptr;
    });
    CountdownView::window()->tick();
    settle([&] { return countdownsOnScreen >= 0; });
    flushDeletes();
    EXPECT_FALSE(visibleAtCallback);
    EXPECT_EQ(countdownsOnScreen, 0);
}

TEST(CountdownView, TicksOnceASecondOnTheRealTimer)
{
    QElapsedTimer clock;
    clock.start();
    qint64 doneAfter = -1;
    CountdownView::run(2, firstScreen(), [&] { doneAfter = clock.elapsed(); });
    QPointer<CountdownWindow> w = CountdownView::window();
    ASSERT_TRUE(w);
    // The number is read in the middle of a second, at 0.5 s and 1.5 s, so a tick that is a little
    // early or late doesn't change what is expected.
    QTest::qWait(500);
    EXPECT_EQ(w->text(), "2");
    QTest::qWait(1000); // 1.5 s
    ASSERT_TRUE(w);
    EXPECT_EQ(w->text(), "1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return doneAfter >= 0; }, 3000));
    // Two seconds plus the settle delay, with the timer's tolerance.
    EXPECT_GE(doneAfter, 2000 + CountdownWindow::settleMs - 20);
    EXPECT_LE(doneAfter, 2000 + CountdownWindow::settleMs + 400);
    flushDeletes();
}

TEST(CountdownView, OverlappingCountdownsEachRemoveTheirOwnWindow)
{
    const Platform::ScreenInfo screen = firstScreen();
    std::vector<char> order;
    CountdownView::run(3, screen, [&] { order.push_back('a'); });
    QPointer<CountdownWindow> a = CountdownView::window();
    CountdownView::run(2, screen, [&] { order.push_back('b'); });
    QPointer<CountdownWindow> b = CountdownView::window();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);

    // The later one ends first: the earlier one stays up and keeps counting.
    b->tick();
    // The ticks are interleaved: b goes from 2 to 1 to its end while a goes from 3 to 2. A count
    // shared by the windows would show a wrong number here.
    a->tick();
    b->tick();
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->text(), "2");
    settle([&] { return !order.empty(); });
    EXPECT_EQ(order, std::vector<char>{'b'});
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVisible());

    // A newer countdown then the older one ending: the newer one stays.
    CountdownView::run(5, screen, [&] { order.push_back('c'); });
    QPointer<CountdownWindow> c = CountdownView::window();
    // a stands at 2, so two ticks end it while c still shows 5.
    a->tick();
    a->tick();
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(CountdownView::window(), c.data());
    for (int i = 0; i < 5; ++i)
        c->tick();
    // a ended before c was ticked, so its delay began first and its answer is expected before c's.
    settle([&] { return order.size() >= 3; });
    flushDeletes();
    EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'c'}));
    EXPECT_TRUE(a.isNull() && b.isNull() && c.isNull());
}

TEST(CountdownView, NothingToCountAnswersFromTheEventLoopWithoutAWindow)
{
    int calls = 0;
    CountdownView::run(0, firstScreen(), [&] { ++calls; });
    EXPECT_EQ(CountdownView::window(), nullptr);
    // Even with nothing to count, the callback must not run inside run(); callers can rely on it
    // coming later.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 1000));
    // A further 50 ms gives a repeated answer time to show up.
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
}
