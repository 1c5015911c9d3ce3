/*
 * Paints known images on a private X server and compares what GrabConnection reads back, mostly
 * pixel by pixel. A second xcb connection plays the other programs. The server keeps no order
 * between two connections, so whatever is drawn has to be processed before the grabber asks; the
 * fixture's helpers end in sync for that reason. The fixture tests run twice, with and without the
 * MIT-SHM extension. The plain tests at the end cover a missing display, images held across later
 * grabs, and a server without Composite.
 */
#include "grab/GrabConnection.h"
#include "support/PrivateXServer.h"
#include "x11/X11Connection.h"

#include <gtest/gtest.h>

#include <QImage>
#include <xcb/xcb.h>

using namespace Platform;

namespace {

// xcb_connect returns an object even when it fails, and that one too must go to xcb_disconnect, so
// the deleter makes no distinction.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// Every pixel different from its neighbours, and no row equal to another: a flip, an offset or
// a swapped channel shows.
QImage pattern(QSize size, int seed = 0)
{
    QImage image(size, QImage::Format_RGB32);
    // With seed 0 the pixel at (1, 2) is red 3, green 10, blue 5. The seed shifts red and green
    // only, so windows painted with different seeds can be told apart.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 3 + seed) & 255, (y * 5 + seed) & 255, (x + 2 * y) & 255));
    return image;
}

// The first pixel where the two differ, for a readable failure.
::testing::AssertionResult samePixels(const QImage& actual, const QImage& expected)
{
    // Sizes are compared first, so the loops below never read outside either image.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                             << expected.width() << "x" << expected.height();
    // For RGB32 images pixel() reports alpha as 255 whatever the fourth byte holds, so only the
    // colours are compared.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                                     << actual.pixel(x, y) << ", expected " << expected.pixel(x, y);
    return ::testing::AssertionSuccess();
}

// A private server, and a second connection that plays the other programs.
class GrabOnPrivateServer : public ::testing::TestWithParam<bool> {
protected:
    // The parameter says whether shared memory is on offer: with false the server starts without
    // MIT-SHM, and the grabber has to fetch pixels another way.
    GrabOnPrivateServer() : server_(QSize(640, 480), GetParam() ? QStringList{} : QStringList{"-extension", "MIT-SHM"})
    {}

    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test uses conn_ while it is
        // null.
        if (!server_.running())
            GTEST_SKIP() << "Xvfb is not installed";
        conn_.reset(xcb_connect(server_.display().constData(), nullptr));
        ASSERT_FALSE(xcb_connection_has_error(conn_.get()));
        root_ = X11::rootWindow(c());
    }
    xcb_connection_t* c() const { return conn_.get(); }

    // A window whose contents the server never repaints by itself (no background).
    xcb_window_t window(xcb_window_t parent, QRect r, std::optional<std::uint32_t> background = std::nullopt)
    {
        const xcb_window_t w = xcb_generate_id(c());
        // The values must follow the order of the mask bits: background first, then
        // override-redirect. That second value, 1, keeps a window manager from moving or framing
        // the window.
        const std::uint32_t values[] = {background ? *background : std::uint32_t(XCB_BACK_PIXMAP_NONE), 1};
        xcb_create_window(c(), XCB_COPY_FROM_PARENT, w, parent, r.x(), r.y(), r.width(), r.height(), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          (background ? XCB_CW_BACK_PIXEL : XCB_CW_BACK_PIXMAP) | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c(), w);
        sync();
        return w;
    }
    void paint(xcb_window_t w, const QImage& image, QPoint at = {})
    {
        const xcb_gcontext_t gc = xcb_generate_id(c());
        xcb_create_gc(c(), gc, w, 0, nullptr);
        // Sent in strips because a core X request holds at most 262140 bytes: 640x480 at 4 bytes a
        // pixel is 1228800, while 16 such rows are 40960. The last strip may be shorter, as 150
        // rows make nine strips of 16 and one of 6.
        for (int y = 0; y < image.height(); y += 16) {
            const int rows = std::min(16, image.height() - y);
            xcb_put_image(c(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, gc, image.width(), rows, at.x(), at.y() + y, 0, 24,
                          image.bytesPerLine() * rows, image.constScanLine(y));
        }
        xcb_free_gc(c(), gc);
        sync();
    }
    void set32(xcb_window_t w, const char* name, std::vector<std::uint32_t> v)
    {
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, w, X11::atom(c(), name), XCB_ATOM_CARDINAL, 32, v.size(),
                            v.data());
        sync();
    }
    void sync()
    {
        // A round trip: the server handles one connection's requests in order, so once this reply
        // is in, everything sent before it has been processed. A flush alone would only send the
        // requests.
        X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    }

    // Declared before conn_, so it is destroyed after it: the connection closes while the server
    // still exists.
    PrivateXServer server_;
    std::unique_ptr<xcb_connection_t, Disconnect> conn_;
    xcb_window_t root_ = 0;
};

TEST_P(GrabOnPrivateServer, RootPixelsComeBackExactlyAndUnflipped)
{
    GrabConnection grabber(server_.display());
    ASSERT_TRUE(grabber.connected());
    EXPECT_EQ(grabber.usesSharedMemory(), GetParam());
    EXPECT_EQ(grabber.rootSize(), QSize(640, 480));

    const QImage screen = pattern(QSize(640, 480));
    paint(window(root_, QRect(0, 0, 640, 480)), screen);

    const GrabOutcome whole = grabber.grabRoot(QRect(0, 0, 640, 480));
    ASSERT_TRUE(whole.ok()) << whole.detail.toStdString();
    EXPECT_EQ(whole.image.format(), QImage::Format_RGB32);
    EXPECT_TRUE(samePixels(whole.image, screen));
    // Row 0 is the top row: the bottom-left pixel is the screen's bottom-left pixel.
    EXPECT_EQ(whole.image.pixel(0, 479), screen.pixel(0, 479));
    EXPECT_EQ(qAlpha(whole.image.pixel(0, 479)), 255);

    // A rectangle hanging over the right and bottom edges is cut to the root.
    const GrabOutcome corner = grabber.grabRoot(QRect(600, 450, 100, 100));
    ASSERT_TRUE(corner.ok());
    // From x 600 only 40 columns are left of 640, and from y 450 only 30 rows of 480.
    EXPECT_TRUE(samePixels(corner.image, screen.copy(600, 450, 40, 30)));
    // Over the left and top edges the cut takes from the start: 30 columns from -10 leave 0 to 19,
    // and 40 rows from -20 leave 0 to 19.
    const GrabOutcome before = grabber.grabRoot(QRect(-10, -20, 30, 40));
    ASSERT_TRUE(before.ok());
    EXPECT_TRUE(samePixels(before.image, screen.copy(0, 0, 20, 20)));

    // A rectangle wholly outside the root, or one with no width, is a failure of its own kind and
    // not an empty image.
    EXPECT_EQ(grabber.grabRoot(QRect(700, 0, 10, 10)).failure, GrabFailure::NothingToGrab);
    EXPECT_EQ(grabber.grabRoot(QRect(0, 0, 0, 10)).failure, GrabFailure::NothingToGrab);
}

TEST_P(GrabOnPrivateServer, CoveredWindowIsCapturedWholeWithItsDecorations)
{
    GrabConnection grabber(server_.display());
    ASSERT_TRUE(grabber.connected());
    // Switched on before anything is covered: a server normally drops the pixels under another
    // window, and nobody here paints them again.
    grabber.keepWindowContents(true);

    // A manager's frame (a plain colour) holding a client 4 px in from the sides and 24 from the top.
    const std::uint32_t frameColour = 0x00c08040;
    const xcb_window_t frame = window(root_, QRect(100, 80, 208, 178), frameColour);
    const xcb_window_t client = window(frame, QRect(4, 24, 200, 150));
    // The order is left, right, top, bottom. Together with the client this gives the frame's size:
    // 4 + 200 + 4 = 208 wide and 24 + 150 + 4 = 178 high.
    set32(client, "_NET_FRAME_EXTENTS", {4, 4, 24, 4});
    const QImage content = pattern(QSize(200, 150), 7);
    paint(client, content);
    // Another program's window over most of it.
    paint(window(root_, QRect(150, 100, 300, 300)), pattern(QSize(300, 300), 99));

    const GrabOutcome shot = grabber.grabWindow(client);
    ASSERT_TRUE(shot.ok()) << shot.detail.toStdString();
    // The grab named the client, yet the whole frame is expected: its plain colour everywhere,
    // with the client's pixels laid in at (4, 24).
    QImage expected(208, 178, QImage::Format_RGB32);
    expected.fill(QColor(0xc0, 0x80, 0x40));
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            expected.setPixel(4 + x, 24 + y, content.pixel(x, y));
    EXPECT_TRUE(samePixels(shot.image, expected));

    // Destroying the frame destroys the client inside it, so the client's id is now stale. It must
    // fail in the same way as an id that was not created here.
    xcb_destroy_window(c(), frame);
    sync();
    EXPECT_EQ(grabber.grabWindow(client).failure, GrabFailure::WindowGone);
    EXPECT_EQ(grabber.grabWindow(0x7ffffff).failure, GrabFailure::WindowGone);
    grabber.keepWindowContents(false);
}

TEST_P(GrabOnPrivateServer, ClientSideShadowsAreCutOff)
{
    GrabConnection grabber(server_.display());
    const xcb_window_t w = window(root_, QRect(20, 30, 120, 100));
    const QImage content = pattern(QSize(120, 100), 3);
    paint(w, content);
    set32(w, "_GTK_FRAME_EXTENTS", {10, 12, 8, 6});
    const GrabOutcome shot = grabber.grabWindow(w);
    ASSERT_TRUE(shot.ok()) << shot.detail.toStdString();
    // The extents are left 10, right 12, top 8 and bottom 6, so the rest starts at (10, 8) and
    // measures 120 - 22 = 98 by 100 - 14 = 86.
    EXPECT_TRUE(samePixels(shot.image, content.copy(10, 8, 98, 86)));
}

TEST_P(GrabOnPrivateServer, HidingOurWindowRevealsFinishedPixelsAtOnce)
{
    GrabConnection grabber(server_.display());
    const QImage below = pattern(QSize(640, 480), 11);
    paint(window(root_, QRect(0, 0, 640, 480)), below);
    // While contents are kept, an overlay of ours comes and goes; what was under it is intact
    // although its owner never repaints.
    grabber.keepWindowContents(true);
    const xcb_window_t overlay = window(root_, QRect(50, 50, 400, 300));
    paint(overlay, pattern(QSize(400, 300), 200));
    xcb_unmap_window(c(), overlay);
    // Only flushed, not synced: the grabber's own wait has to make sure that the unmapping is
    // done. Without the flush the request could stay in this connection's buffer and the window
    // would remain on screen.
    xcb_flush(c());
    grabber.waitUntilUnmapped({overlay});
    const GrabOutcome shot = grabber.grabRoot(QRect(0, 0, 640, 480));
    ASSERT_TRUE(shot.ok());
    EXPECT_TRUE(samePixels(shot.image, below));
    grabber.keepWindowContents(false);
    // Having kept window contents must not make the grabber report a compositor afterwards.
    EXPECT_FALSE(grabber.compositorRunning());
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, GrabOnPrivateServer, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& tested) {
                             // Replaces the default numeric suffixes, so a failing run names the
                             // way the pixels were fetched.
                             return tested.param ? std::string("SharedMemory") : std::string("PlainGetImage");
                         });

TEST(GrabWithoutServer, ReportsNoDisplay)
{
    GrabConnection grabber(":65000");
    EXPECT_FALSE(grabber.connected());
    // Without a connection both grabs still answer, and with NoDisplay: the valid rectangle and
    // the window id do not matter.
    EXPECT_EQ(grabber.grabRoot(QRect(0, 0, 10, 10)).failure, GrabFailure::NoDisplay);
    EXPECT_EQ(grabber.grabWindow(1).failure, GrabFailure::NoDisplay);
}

} // namespace

namespace {

// Images live on shared memory; those still held must never be written by a later grab.
TEST(GrabImagesHeldElsewhere, KeepTheirPixelsWhileLaterGrabsRun)
{
    PrivateXServer server(QSize(64, 48));
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not installed";
    GrabConnection grabber(server.display());
    ASSERT_TRUE(grabber.usesSharedMemory());
    std::unique_ptr<xcb_connection_t, Disconnect> conn(xcb_connect(server.display().constData(), nullptr));
    xcb_connection_t* c = conn.get();
    const xcb_window_t root = X11::rootWindow(c);
    std::vector<QImage> held;
    for (std::uint32_t i = 0; i < 6; ++i) {
        // Each round has its own grey, from 0x101010 in the first to 0x606060 in the sixth, so an
        // image overwritten by a later grab shows the wrong one.
        const std::uint32_t colour[] = {0x00101010u * (i + 1)};
        xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXEL, colour);
        // Changing the background repaints nothing by itself; the clear does. Width and height 0
        // reach to the far edges, so the whole root is covered.
        xcb_clear_area(c, 0, root, 0, 0, 0, 0);
        X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        const GrabOutcome o = grabber.grabRoot(QRect(0, 0, 64, 48));
        ASSERT_TRUE(o.ok());
        held.push_back(o.image);
        // Dropped at once: its memory may be used again.
        grabber.grabRoot(QRect(0, 0, 64, 48));
    }
    // Checked only after all the grabs are done, when any reuse of held memory would already have
    // happened. Image 2, for example, must still be 0x30 in each channel.
    for (std::uint32_t i = 0; i < held.size(); ++i) {
        const std::uint32_t v = 0x10 * (i + 1);
        EXPECT_EQ(held[i].pixel(63, 47), qRgb(v, v, v)) << "image " << i;
    }
}

} // namespace

namespace {

// Without XComposite only the screen can be read: a window capture gives what is on screen.
TEST(GrabWithoutComposite, WindowCaptureFallsBackToTheScreen)
{
    PrivateXServer server(QSize(320, 240), {"-extension", "Composite"});
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not installed";
    GrabConnection grabber(server.display());
    ASSERT_TRUE(grabber.connected());
    grabber.keepWindowContents(true); // nothing to keep with: no effect, no failure
    std::unique_ptr<xcb_connection_t, Disconnect> conn(xcb_connect(server.display().constData(), nullptr));
    xcb_connection_t* c = conn.get();
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t values[] = {0x00336699, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, X11::rootWindow(c), 10, 20, 50, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, w);
    X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Nothing covers the window, so the screen at its place shows its own pixels and the result is
    // still 50x40. The bottom-left pixel checked below has the background colour that the server
    // painted.
    const GrabOutcome shot = grabber.grabWindow(w);
    ASSERT_TRUE(shot.ok()) << shot.detail.toStdString();
    EXPECT_EQ(shot.image.size(), QSize(50, 40));
    EXPECT_EQ(shot.image.pixel(0, 39), qRgb(0x33, 0x66, 0x99));
    // The connection survived the missing extension.
    EXPECT_TRUE(grabber.grabRoot(QRect(0, 0, 4, 4)).ok());
}

} // namespace
