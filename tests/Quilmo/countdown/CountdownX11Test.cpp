/*
 * Checks the countdown by what an X server really shows and by where it sends clicks. The outer
 * case sets up a private display with two monitors, launches this binary again with childVariable
 * set, and judges that run by its exit code and printed output. The child case lays a ClickTarget
 * on each monitor, starts one countdown above each, and compares grabbed pixels, window texts and
 * click counts while a single clock runs. Started any other way, without the variable, the child
 * case skips itself.
 */
#include "countdown/CountdownView.h"
#include "countdown/CountdownWindow.h"
#include "recording/RecordingSettings.h"
#include "screens/ScreenGeometryOf.h"
#include "screens/Screens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The countdown on a real X server: the test starts its own Xvfb and runs the child case below
// in a copy of this binary on the xcb platform, once without and once with a compositor.

using namespace Quilmo;

namespace {

// Fills each ClickTarget. The pixel checks compare against it, so an exact match means that
// nothing of a countdown covers that point.
constexpr QRgb beneathColour = qRgb(0x2a, 0x9d, 0x8f);
const char* const childVariable = "LUMZO_COUNTDOWN_X11_CHILD";

// A plain window under the countdown that counts the clicks reaching it.
class ClickTarget : public QWidget {
public:
    int presses = 0;
    // Without a frame or a window manager nothing moves or decorates the window, so it covers
    // exactly the geometry given to it.
    ClickTarget() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(beneathColour)); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Reads one pixel as the server shows it, whichever window drew it: window 0 stands for the whole
// screen, and grabWindow counts from that screen's corner. On a monitor starting at (1280, 1024),
// the point (1290, 1030) is read at (10, 6).
QRgb pixelAt(const Platform::ScreenInfo& screen, QPoint qtPoint)
{
    const QPoint local = qtPoint - screen.qtGeometry.topLeft();
    return screen.qscreen->grabWindow(0, local.x(), local.y(), 1, 1).toImage().pixel(0, 0);
}

// Compares the channels one by one and leaves alpha out. The limit is inclusive: with 3, a red of
// 42 matches 39 to 45; with 0 the colours must be equal.
bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Goes through Qt's own list of windows, as CountdownView::run is used here without getting a
// window back. The list has no promised order, so callers match the windows by geometry.
std::vector<CountdownWindow*> countdownsOnScreen()
{
    std::vector<CountdownWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CountdownWindow*>(w); c && c->isVisible())
            found.push_back(c);
    return found;
}

// Owns the server and, if it is started, the compositor. Both end with this object, so it must
// outlive the child runs that use its display.
struct XServer {
    QProcess xvfb;
    QProcess compositor;
    QString display;

    bool start()
    {
        // -displayfd lets the server pick a free display number and print it on stdout, so
        // parallel runs do not collide. The screen just holds both monitors: 1280 + 1920 = 3200
        // wide, 1024 + 1080 = 2104 high.
        xvfb.start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "3200x2104x24"});
        if (!xvfb.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        // The printed line doubles as the sign that the server is ready. If none comes within
        // about 10 seconds, the line below stays empty and start fails.
        while (!xvfb.canReadLine() && t.elapsed() < 10000)
            xvfb.waitForReadyRead(200);
        const QByteArray line = xvfb.readLine().trimmed();
        if (line.isEmpty())
            return false;
        display = QStringLiteral(":") + QString::fromLatin1(line);
        // Two monitors, the second left of and above the primary. -noreset keeps them: the
        // server would otherwise forget them when xrandr, its only client, disconnects.
        return run(QStringLiteral("xrandr"), {"--setmonitor", "*main", "1920/508x1080/286+1280+1024", "screen"}) == 0 &&
               run(QStringLiteral("xrandr"), {"--setmonitor", "upper-left", "1280/338x1024/270+0+0", "none"}) == 0;
    }
    // Runs a client against this display. A crash becomes -1, so a caller that compares with 0
    // sees it as a failure.
    int run(const QString& program, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        p.waitForFinished(10000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        // A platform chosen for the outer run must not reach the child, which gets xcb on its
        // command line.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }
    ~XServer()
    {
        // The compositor goes first because it is a client of the server. Each process has 3
        // seconds to end by itself before it is killed, and the last wait collects it before its
        // QProcess is destroyed.
        for (QProcess* p : {&compositor, &xvfb}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(1000);
            }
        }
    }
};

// A second process is needed because a Qt application settles its platform when it is constructed.
// Both output channels are merged, so a failure message shows test results and Qt's warnings
// together.
std::string runChild(const XServer& x, int* exitCode)
{
    QProcess child;
    QProcessEnvironment env = x.environment();
    env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter matches the child case alone, so the copy does not start the outer case again.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CountdownOnX11Child.*", "-platform", "xcb"});
    child.waitForFinished(60000);
    *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return child.readAll().toStdString();
}

// xcompmgr is not in the list: without it only the second run is left out, not the whole test.
bool haveTools()
{
    for (const char* tool : {"Xvfb", "xdotool", "xrandr"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

} // namespace

TEST(CountdownOnX11, CountsDownMidScreenLetsClicksThroughAndIsGoneBeforeItsCallback)
{
    if (!haveTools())
        GTEST_SKIP() << "needs Xvfb, xdotool and xrandr";
    XServer x;
    ASSERT_TRUE(x.start());

    int code = 0;
    std::string output = runChild(x, &code);
    EXPECT_EQ(code, 0) << output;
    // The exit code alone is not enough: gtest also exits with 0 when the child case was skipped
    // or the filter matched nothing.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    if (qEnvironmentVariableIsSet("LUMZO_SHOW_CHILD"))
        std::printf("%s\n", output.c_str());

    if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty())
        return;
    x.compositor.setProcessEnvironment(x.environment());
    x.compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(x.compositor.waitForStarted(5000));
    // A started process is not yet a working compositor; the pause lets it connect and take over
    // the windows.
    QTest::qWait(500);
    output = runChild(x, &code);
    EXPECT_EQ(code, 0) << "with a compositor:\n" << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(CountdownOnX11Child, OnEveryScreen)
{
    if (qEnvironmentVariableIsEmpty(childVariable))
        GTEST_SKIP() << "runs inside CountdownOnX11 on its own X server";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const std::vector<Platform::ScreenInfo> screens = Platform::Screens::list();
    ASSERT_EQ(screens.size(), 2u);
    // The primary first, then the monitor left of and above it, in global y-up space.
    EXPECT_EQ(screens[0].frame, QuilmoCore::Rect(0, 0, 1920, 1080));
    // X has this monitor at (0, 0) and the primary at (1280, 1024), with y down. Seen from the
    // primary's lower-left corner with y up, x is 0 - 1280 = -1280, and its bottom edge lies on
    // the primary's top, at 1080.
    EXPECT_EQ(screens[1].frame, QuilmoCore::Rect(-1280, 1080, 1280, 1024));
    // A dragged area on each monitor, from X's top-left space through global space, comes out
    // as the same rectangle relative to that monitor's top-left corner.
    for (const auto& s : screens) {
        const QRect dragged(s.qtGeometry.topLeft() + QPoint(100, 40), QSize(301, 201));
        const QuilmoCore::Rect global =
            Platform::Screens::rectToGlobal(QRectF(dragged), Platform::Screens::primaryQtGeometry());
        QuilmoCore::RecordingOptions options;
        options.target = QuilmoCore::Target::Area{};
        const auto settings = QuilmoCore::RecordingSettings::make(options, Platform::Screens::geometryOf(s), global);
        ASSERT_TRUE(settings && settings->sourceRect);
        EXPECT_EQ(*settings->sourceRect, QuilmoCore::Rect(100, 40, 301, 201));
        // The video size is rounded down to even numbers, 301 x 201 to 300 x 200, while sourceRect
        // keeps the dragged size.
        EXPECT_EQ(settings->width, 300);
        EXPECT_EQ(settings->height, 200);
    }

    // Shown before the countdowns so that these open above them, and kept to the end because their
    // click counts are read last.
    std::vector<std::unique_ptr<ClickTarget>> targets;
    for (const auto& s : screens) {
        auto t = std::make_unique<ClickTarget>();
        t->setGeometry(s.qtGeometry);
        t->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t.get()));
        targets.push_back(std::move(t));
    }
    QTest::qWait(200);

    // One countdown per screen, all at once: they overlap in time as a delayed screenshot and a
    // recording countdown can.
    struct Run {
        // A count, not a flag, so that a callback run twice is noticed.
        int calls = 0;
        bool clearAtCallback = false;
        qint64 after = -1;
    };
    std::vector<Run> runs(screens.size());
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Platform::ScreenInfo screen = screens[i];
        // i and screen are copied because they are gone when the callback runs; runs and clock are
        // shared, and stay alive through all the waits below.
        CountdownView::run(3, screen, [&, i, screen] {
            ++runs[i].calls;
            runs[i].after = clock.elapsed();
            const QPoint centre = CountdownWindow::geometryOn(screen).center();
            // Sampled inside the callback itself, before events can clear anything up later. With
            // tolerance 0 even a faint remnant fails.
            runs[i].clearAtCallback = near(pixelAt(screen, centre), beneathColour, 0);
        });
    }

    // An ASSERT in here leaves only the lambda: the failure is recorded, and the case goes on with
    // its next step.
    const auto expectShowing = [&](const char* text) {
        const auto shown = countdownsOnScreen();
        ASSERT_EQ(shown.size(), screens.size());
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const QRect where = CountdownWindow::geometryOn(screens[i]);
            EXPECT_EQ(where.center(), screens[i].qtGeometry.center());
            const auto it =
                std::find_if(shown.begin(), shown.end(), [&](CountdownWindow* w) { return w->geometry() == where; });
            ASSERT_NE(it, shown.end()) << "no countdown in the middle of screen " << i;
            EXPECT_EQ((*it)->text(), QString::fromLatin1(text));
            // A corner is cut away; the inside is a darkened view of what lies beneath.
            EXPECT_TRUE(near(pixelAt(screens[i], where.topLeft() + QPoint(1, 1)), beneathColour))
                << std::hex << pixelAt(screens[i], where.topLeft() + QPoint(1, 1));
            // About 35 % of beneathColour is expected here: 42, 157 and 143 become 15, 55 and 50.
            const QRgb inside = pixelAt(screens[i], where.topLeft() + QPoint(12, 90));
            EXPECT_TRUE(near(inside, qRgb(15, 55, 50), 6)) << std::hex << inside;
        }
    };

    QTest::qWait(500);
    expectShowing("3");
    // Clicks on each countdown reach the window beneath it.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const QPoint c = CountdownWindow::geometryOn(screens[i]).center();
        // xdotool moves the server's pointer, so the server chooses the window that gets the
        // click. An event sent to a widget through Qt would bypass that choice.
        QProcess::execute(QStringLiteral("xdotool"),
                          {"mousemove", QString::number(c.x()), QString::number(c.y()), "click", "1"});
    }
    // Waiting on the shared clock keeps the time spent on checks from adding up, so each look
    // falls near the middle of its digit: 0.5, 1.5 and 2.5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 1500; }, 2000));
    expectShowing("2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 2500; }, 2000));
    expectShowing("1");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.calls > 0; }); }, 3000));
    // Gives a second callback or a lingering window time to show itself.
    QTest::qWait(300);

    EXPECT_TRUE(countdownsOnScreen().empty());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].calls, 1);
        EXPECT_TRUE(runs[i].clearAtCallback) << "the countdown was still on screen when its callback ran";
        EXPECT_GE(runs[i].after, 3000);
        EXPECT_LE(runs[i].after, 3600);
        EXPECT_EQ(targets[i]->presses, 1) << "the click did not pass through";
    }
    // Carries out pending deleteLater calls now, rather than leaving them to an event loop that
    // may not run again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
