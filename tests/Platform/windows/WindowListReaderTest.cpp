/*
 * Runs the window list reader against a private X server on which the fixture creates windows and
 * sets the properties a window manager would publish. Tests queue requests through the fixture's
 * helpers, then call list(), which waits for the server and reads the windows back front-most
 * first. They cover filtering, frame arithmetic, the fallback without a stacking list, a batch of
 * fifty windows and a foreign program.
 */
#include "windows/WindowListReader.h"
#include "support/PrivateXServer.h"
#include "x11/X11Connection.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstring>

using namespace Platform;
using WindowProperties::DescribedWindow;

namespace {

// Deleter that lets a unique_ptr own the connection. xcb_connect returns an object even when
// connecting fails, and that one has to be released through xcb_disconnect too.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// Plays the window manager's part: makes windows and sets the properties a manager would.
class WindowListOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.running())
            GTEST_SKIP() << "Xvfb is not installed";
        conn_.reset(xcb_connect(server_.display().constData(), nullptr));
        ASSERT_FALSE(xcb_connection_has_error(conn_.get()));
        root_ = X11::rootWindow(c());
        atoms_ = WindowListReader::internAtoms(c());
    }
    xcb_connection_t* c() const { return conn_.get(); }

    // Queues the creation and returns the client-made id without waiting for the server, so a
    // refused request does not show here. The size must be above zero, as X rejects empty windows.
    xcb_window_t window(QRect r, bool map = true)
    {
        const xcb_window_t w = xcb_generate_id(c());
        const std::uint32_t values[] = {0x336699};
        xcb_create_window(c(), XCB_COPY_FROM_PARENT, w, root_, r.x(), r.y(), r.width(), r.height(), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
        if (map)
            xcb_map_window(c(), w);
        return w;
    }
    // With format 32 the length passed is a count of 32-bit items, not of bytes.
    void set32(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, std::vector<std::uint32_t> v)
    {
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, w, prop, type, 32, v.size(), v.data());
    }
    void set8(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, const char* s)
    {
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, w, prop, type, 8, std::strlen(s), s);
    }
    std::vector<DescribedWindow> list()
    {
        // A round trip whose answer is not needed: the server handles one connection's requests in
        // order, so once this reply arrives the windows and properties queued earlier are in
        // place.
        X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
        return WindowListReader::read(c(), root_, atoms_);
    }

    // Members are destroyed in reverse order, so the connection closes before the server it talks
    // to goes away.
    PrivateXServer server_{QSize(800, 600)};
    std::unique_ptr<xcb_connection_t, Disconnect> conn_;
    xcb_window_t root_ = 0;
    WindowProperties::Atoms atoms_;
};

TEST_F(WindowListOnPrivateServer, ReadsTheStackingListFrontMostFirst)
{
    const xcb_window_t back = window(QRect(10, 20, 300, 200));
    const xcb_window_t middle = window(QRect(50, 60, 200, 100));
    const xcb_window_t front = window(QRect(100, 100, 120, 80));
    const xcb_window_t minimised = window(QRect(0, 0, 50, 50));
    const xcb_window_t elsewhere = window(QRect(0, 0, 60, 60));
    const xcb_window_t unmapped = window(QRect(0, 0, 70, 70), false);
    const xcb_window_t gone = window(QRect(0, 0, 80, 80));
    xcb_destroy_window(c(), gone);

    // The extents are left, right, top, bottom and grow the rectangle: x 10 - 4 = 6, y 20 - 24 =
    // -4, width 300 + 4 + 4 = 308, height 200 + 24 + 4 = 228.
    set32(back, atoms_.netFrameExtents, XCB_ATOM_CARDINAL, {4, 4, 24, 4});
    set32(back, atoms_.netWmPid, XCB_ATOM_CARDINAL, {4321});
    set8(back, atoms_.netWmName, atoms_.utf8String, "Trás");
    // These extents lie inside the window and shrink it: x 50 + 10 = 60, y 60 + 10 = 70, width 200
    // - 20 = 180, height 100 - 20 = 80.
    set32(middle, atoms_.gtkFrameExtents, XCB_ATOM_CARDINAL, {10, 10, 10, 10});
    set8(middle, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "meio");
    set32(front, atoms_.netWmWindowType, XCB_ATOM_ATOM, {atoms_.typeDock});
    set32(minimised, atoms_.netWmState, XCB_ATOM_ATOM, {atoms_.netWmStateHidden});
    set32(elsewhere, atoms_.netWmDesktop, XCB_ATOM_CARDINAL, {1});
    set32(root_, atoms_.netCurrentDesktop, XCB_ATOM_CARDINAL, {0});
    // Bottom to top, with a window destroyed meanwhile, a duplicate and a zero among them.
    set32(root_, atoms_.netClientListStacking, XCB_ATOM_WINDOW,
          {back, gone, minimised, elsewhere, unmapped, 0, middle, front, front});

    const auto windows = list();
    // Nine entries leave three: gone, minimised, elsewhere, unmapped and the zero are dropped, and
    // the repeated front is listed once.
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0], (DescribedWindow{front, QRect(100, 100, 120, 80), 0, 20, ""}));
    EXPECT_EQ(windows[1], (DescribedWindow{middle, QRect(60, 70, 180, 80), 0, 0, "meio"}));
    EXPECT_EQ(windows[2], (DescribedWindow{back, QRect(6, -4, 308, 228), 4321, 0, QString::fromUtf8("Trás")}));
}

TEST_F(WindowListOnPrivateServer, MalformedStackingListGivesNothingAndNoManagerFallsBackToTheTree)
{
    const xcb_window_t a = window(QRect(0, 0, 100, 100));
    const xcb_window_t b = window(QRect(20, 20, 100, 100));
    // Without a stacking list the mapped root children stand in, topmost first.
    auto windows = list();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].id, b);
    EXPECT_EQ(windows[1].id, a);

    // A stacking list of the wrong type is another program's mistake: nothing is listed from it.
    set32(root_, atoms_.netClientListStacking, XCB_ATOM_CARDINAL, {a, b});
    // A malformed list must not count as a missing one, or the tree fallback would still return
    // both mapped windows.
    EXPECT_TRUE(list().empty());
}

TEST_F(WindowListOnPrivateServer, FiftyWindowsAreReadInOneBatch)
{
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 50; ++i) {
        ids.push_back(window(QRect(i * 5, i * 5, 100, 100)));
        set8(ids.back(), atoms_.netWmName, atoms_.utf8String, "janela");
    }
    set32(root_, atoms_.netClientListStacking, XCB_ATOM_WINDOW, ids);
    const auto windows = list();
    ASSERT_EQ(windows.size(), 50u);
    EXPECT_EQ(windows.front().id, ids.back());
    EXPECT_EQ(windows.back().id, ids.front());
    // Every reply was taken: the connection carries on with no stale replies queued.
    EXPECT_EQ(list().size(), 50u);
}

TEST_F(WindowListOnPrivateServer, ForeignProgramIsListedWithItsNameAndPid)
{
    if (QStandardPaths::findExecutable("xterm").isEmpty())
        GTEST_SKIP() << "xterm is not installed";
    QProcess xterm;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(server_.display()));
    xterm.setProcessEnvironment(env);
    xterm.setStandardErrorFile(QProcess::nullDevice());
    xterm.start("xterm", {"-geometry", "40x10+30+40", "-T", "terminal de teste"});
    ASSERT_TRUE(xterm.waitForStarted(5000));
    std::vector<DescribedWindow> windows;
    QElapsedTimer timer;
    timer.start();
    // xterm maps its window some time after its process has started, so the list is polled until
    // the window shows up or ten seconds pass.
    while (windows.empty() && timer.elapsed() < 10000) {
        QThread::msleep(50);
        windows = list();
    }
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].name, "terminal de teste");
    EXPECT_EQ(windows[0].pid, xterm.processId());
    EXPECT_EQ(windows[0].frame.topLeft(), QPoint(30, 40));
    EXPECT_EQ(windows[0].layer, 0);
    xterm.kill();
    xterm.waitForFinished(5000);
}

} // namespace
