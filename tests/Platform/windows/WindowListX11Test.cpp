/*
 * Checks that window frames, hit testing, coordinate conversion and a root grab agree on the same
 * pixels. The parent test prepares the monitors, starts this binary again with an environment
 * variable set, and judges it by exit code and output. On each screen the child shows a painted
 * widget, publishes it in the stacking property, reads it back, converts its frame to global
 * points and on to root pixels, and grabs those.
 */
#include "grab/StillGrabber.h"
#include "screens/RootPixels.h"
#include "screens/Screens.h"
#include "windows/WindowHit.h"
#include "windows/WindowList.h"
#include "x11/X11Connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The window list and the grab through Qt's own screens: the test starts an X server with a
// secondary monitor left of and above the primary, and runs the child case below in a copy of
// this binary on the xcb platform, at scale 1 and at scale 2.

using namespace Platform;
using QuilmoCore::Point;
using QuilmoCore::Rect;

namespace {

// The parent sets this for the child process. Without it the child case skips itself, so an
// ordinary run of the binary does not try it on whatever display is there.
const char* const childVariable = "LUMZO_WINDOWLIST_X11_CHILD";
constexpr QRgb paint = qRgb(0xd0, 0x40, 0x20);

// Frameless and outside window management, so that the widget's geometry is also the X window's
// and nothing moves it. The flat fill gives the grab one expected colour for its pixels.
class Swatch : public QWidget {
public:
    Swatch() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(paint)); }
};

QProcessEnvironment environmentFor(const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    // The platform chosen for the parent's own run must not be handed on to the processes started
    // here.
    env.remove("QT_QPA_PLATFORM");
    return env;
}

int run(const QString& display, const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(environmentFor(display));
    p.start(program, args);
    p.waitForFinished(10000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class WindowListOnTwoMonitors : public ::testing::TestWithParam<int> {};

TEST_P(WindowListOnTwoMonitors, FramesAndGrabsAgreeWithQtsScreens)
{
    for (const char* tool : {"Xvfb", "xrandr"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << "needs Xvfb and xrandr";
    QProcess xvfb;
    // The two monitors set below fill this screen exactly: 1280 + 1920 = 3200 wide and 1024 + 1080
    // = 2104 high. With -displayfd 1 the server picks a free display number and writes it to
    // standard output, which is why a line is awaited next.
    xvfb.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "3200x2104x24"});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    while (!xvfb.canReadLine() && t.elapsed() < 10000)
        xvfb.waitForReadyRead(200);
    const QString display = ":" + QString::fromLatin1(xvfb.readLine().trimmed());
    // -noreset keeps the monitors after xrandr, the only client, disconnects.
    ASSERT_EQ(run(display, "xrandr", {"--setmonitor", "*main", "1920/508x1080/286+1280+1024", "screen"}), 0);
    ASSERT_EQ(run(display, "xrandr", {"--setmonitor", "upper-left", "1280/338x1024/270+0+0", "none"}), 0);

    QProcess child;
    QProcessEnvironment env = environmentFor(display);
    env.insert(childVariable, "1");
    env.insert("QT_SCALE_FACTOR", QString::number(GetParam()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WindowListOnX11Child.*", "-platform", "xcb"});
    child.waitForFinished(60000);
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1, 0) << output;
    // A skipped test also exits with 0, so the exit code alone would not show that the child case
    // really ran.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    xvfb.terminate();
    xvfb.waitForFinished(3000);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowListOnTwoMonitors, ::testing::Values(1, 2),
                         [](const auto& tested) { return "scale" + std::to_string(tested.param); });

TEST(WindowListOnX11Child, OnEveryScreen)
{
    if (qEnvironmentVariableIsEmpty(childVariable))
        GTEST_SKIP() << "runs inside WindowListOnTwoMonitors on its own X server";
    const auto screens = Screens::list();
    ASSERT_EQ(screens.size(), 2u);
    const double scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
    ASSERT_EQ(screens[0].scale, scale);
    const QRectF primaryQt = screens[0].qtGeometry;
    const double h = primaryQt.height();
    xcb_connection_t* c = X11::qtConnection();
    ASSERT_NE(c, nullptr);

    for (const ScreenInfo& screen : screens) {
        SCOPED_TRACE(screen.name.toStdString());
        // A window of ours, placed by Qt in its logical space, 40 x 30 points in from the corner.
        Swatch swatch;
        const QRect qtRect(screen.qtGeometry.topLeft() + QPoint(40, 30), QSize(120, 80));
        swatch.setGeometry(qtRect);
        swatch.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
        QTest::qWait(100);
        const auto id = static_cast<std::uint32_t>(swatch.winId());
        // No window manager runs: play its part in the stacking property.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, X11::rootWindow(c), X11::atom(c, "_NET_CLIENT_LIST_STACKING"),
                            XCB_ATOM_WINDOW, 32, 1, &id);
        // Waits until the server has handled the property change, so that the read below finds
        // this screen's window and not the previous one's.
        X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

        const auto windows = WindowList::read();
        ASSERT_EQ(windows.size(), 1u);
        const QuilmoCore::WindowInfo& info = windows[0].info;
        EXPECT_EQ(info.id, id);
        EXPECT_EQ(info.ownerPID, QCoreApplication::applicationPid());
        // Frames are in points from the primary's top-left corner, y down. At scale 1 the window
        // on the upper-left monitor is expected at x 40 - 1280 = -1240 and y 30 - 1024 = -994.
        const Rect expectedTopLeft(qtRect.x() - primaryQt.x(), qtRect.y() - primaryQt.y(), 120, 80);
        EXPECT_EQ(info.frame, expectedTopLeft);
        EXPECT_EQ(windows[0].rootFrame.size(), QSize(120, 80) * scale);

        // The pointer inside it, in global (y-up) points, hits it unless it is our own.
        const Rect global = QuilmoCore::WindowHit::globalRect(info.frame, h);
        EXPECT_EQ(global, Screens::rectToGlobal(QRectF(qtRect), primaryQt));
        // Global y points up, so maxY - 1 is one point below the top edge, and the point lies just
        // inside the top-left corner.
        const Point inside{global.minX() + 1, global.maxY() - 1};
        const auto list = WindowList::infos(windows);
        EXPECT_EQ(QuilmoCore::WindowHit::topmost(QuilmoCore::WindowHit::topLeft(inside, h), list, 0), id);
        // The last argument names the process whose windows are passed over. With our own id
        // nothing is left to hit.
        EXPECT_EQ(QuilmoCore::WindowHit::topmost(QuilmoCore::WindowHit::topLeft(inside, h), list,
                                                 QCoreApplication::applicationPid()),
                  std::nullopt);

        // The global rectangle grabbed through the converter is exactly the window's pixels.
        const QRect pixels = RootPixels::fromGlobal(global, screen, primaryQt).toRect();
        EXPECT_EQ(pixels, windows[0].rootFrame);
        QObject receiver;
        std::optional<GrabOutcome> shot;
        StillGrabber grabber;
        grabber.grabRoot(pixels, &receiver, [&](GrabOutcome o) { shot = std::move(o); });
        // The grab answers through its callback, so the event loop has to keep running until shot
        // is filled or five seconds pass. shot is declared before grabber and therefore outlives
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shot.has_value(); }, 5000));
        ASSERT_TRUE(shot->ok()) << shot->detail.toStdString();
        ASSERT_EQ(shot->image.size(), QSize(120, 80) * scale);
        // Mismatches are counted so that a shifted grab fails once with a total; at scale 2 there
        // are 240 x 160 = 38400 pixels to compare.
        int wrong = 0;
        for (int y = 0; y < shot->image.height(); ++y)
            for (int x = 0; x < shot->image.width(); ++x)
                wrong += shot->image.pixel(x, y) != paint;
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
