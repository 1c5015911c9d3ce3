#include "grab/GrabConnection.h"
#include "support/PrivateXServer.h"
#include "windows/WindowListReader.h"
#include "x11/X11Connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

using namespace Platform;

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// A decorated terminal half covered by another: its capture is whole, decorations included, and
// holds nothing of the window in front.
TEST(WindowGrabUnderManager, CoveredTerminalIsCapturedWhole)
{
    for (const char* tool : {"openbox", "xterm"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << "needs openbox and xterm";
    PrivateXServer server(QSize(800, 600));
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not installed";
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(server.display()));
    auto start = [&](QProcess& p, const QString& program, const QStringList& args) {
        p.setProcessEnvironment(env);
        p.setStandardErrorFile(QProcess::nullDevice());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, args);
        return p.waitForStarted(5000);
    };
    QProcess wm, back, front;
    // The project's window-manager settings (no key bindings) live with the end-to-end tests.
    const QString config = QDir::cleanPath(QStringLiteral(LUMZO_TEST_DATA "/../../e2e/env/openbox-rc.xml"));
    ASSERT_TRUE(start(wm, "openbox", {"--config-file", config}));

    std::unique_ptr<xcb_connection_t, Disconnect> conn(xcb_connect(server.display().constData(), nullptr));
    xcb_connection_t* c = conn.get();
    const xcb_window_t root = X11::rootWindow(c);
    const auto atoms = WindowListReader::internAtoms(c);
    auto waitForWindows = [&](std::size_t n) {
        QElapsedTimer t;
        t.start();
        std::vector<WindowProperties::DescribedWindow> list;
        while (t.elapsed() < 10000) {
            list = WindowListReader::read(c, root, atoms);
            if (list.size() == n)
                break;
            QThread::msleep(50);
        }
        return list;
    };

    // Terminals mapped before the manager runs would race with its start.
    const xcb_atom_t check = X11::atom(c, "_NET_SUPPORTING_WM_CHECK");
    QElapsedTimer managerStart;
    managerStart.start();
    bool managed = false;
    while (!managed && managerStart.elapsed() < 10000) {
        X11::Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        managed = r && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r.get()) == 4;
        if (!managed)
            QThread::msleep(50);
    }
    ASSERT_TRUE(managed) << "openbox did not start";

    GrabConnection grabber(server.display());
    grabber.keepWindowContents(true);
    // Text and cursor in the background colour: the client area is one colour, focused or not.
    const QStringList colours{"-bg", "#204080", "-fg", "#204080", "-cr", "#204080", "-e", "sleep", "60"};
    ASSERT_TRUE(start(back, "xterm", QStringList{"-geometry", "40x12+40+50", "-T", "atras"} + colours));
    const auto one = waitForWindows(1);
    ASSERT_EQ(one.size(), 1u) << "openbox running: " << (wm.state() == QProcess::Running);
    ASSERT_TRUE(
        start(front, "xterm", {"-geometry", "40x12+200+120", "-T", "frente", "-bg", "#a02020", "-e", "sleep", "60"}));
    const auto two = waitForWindows(2);
    ASSERT_EQ(two.size(), 2u);
    QThread::msleep(300); // both terminals draw
    const auto& behind = two[1];
    ASSERT_EQ(behind.id, one[0].id);
    ASSERT_TRUE(behind.frame.intersects(two[0].frame)) << "the front terminal must cover part of the other";

    const GrabOutcome shot = grabber.grabWindow(behind.id);
    ASSERT_TRUE(shot.ok()) << shot.detail.toStdString();
    EXPECT_EQ(shot.image.size(), behind.frame.size());
    // The recorder draws the pointer against this: the frame's corner, not the client's.
    EXPECT_EQ(shot.rootOrigin, behind.frame.topLeft());

    // The client area (inside the manager's decorations) is the terminal's colour throughout.
    X11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, behind.id), nullptr));
    X11::Reply<xcb_translate_coordinates_reply_t> p(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, behind.id, root, 0, 0), nullptr));
    ASSERT_TRUE(g && p);
    const QRect client = QRect(p->dst_x, p->dst_y, g->width, g->height).translated(-behind.frame.topLeft());
    ASSERT_TRUE(QRect(QPoint(0, 0), shot.image.size()).contains(client));
    EXPECT_GT(behind.frame.height(), int(g->height)) << "decorations are part of the capture";
    int foreign = 0;
    for (int y = client.top(); y <= client.bottom(); ++y)
        for (int x = client.left(); x <= client.right(); ++x)
            foreign += shot.image.pixel(x, y) != qRgb(0x20, 0x40, 0x80);
    EXPECT_EQ(foreign, 0);

    // The screen itself shows the front terminal there: the capture did not read the screen.
    const GrabOutcome screen = grabber.grabRoot(behind.frame);
    ASSERT_TRUE(screen.ok());
    const QPoint overlap = two[0].frame.topLeft() - behind.frame.topLeft() + QPoint(20, 40);
    EXPECT_EQ(screen.image.pixel(overlap), qRgb(0xa0, 0x20, 0x20));
    EXPECT_EQ(screen.rootOrigin, behind.frame.topLeft());
    // A rectangle partly off the root starts where the root does.
    EXPECT_EQ(grabber.grabRoot(QRect(-30, -20, 100, 100)).rootOrigin, QPoint(0, 0));

    grabber.keepWindowContents(false);
    for (QProcess* proc : {&front, &back, &wm}) {
        proc->kill();
        proc->waitForFinished(3000);
    }
}

} // namespace
