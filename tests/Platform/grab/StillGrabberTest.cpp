/*
 * Runs a StillGrabber against a private X server and checks how its answers come back. The fixture
 * paints the root through a connection of its own before it creates the grabber. The tests then
 * ask for grabs with a receiver and a callback, and spin the event loop until the callback has
 * written to a local variable. Each wait has a time limit, so a lost answer fails the test instead
 * of hanging it.
 */
#include "grab/StillGrabber.h"
#include "support/PrivateXServer.h"
#include "x11/X11Connection.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <xcb/composite.h>

using namespace Platform;

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// The asynchronous face of the grabber: answers on the main thread, dropped when unwanted.
class StillGrabberOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.running())
            GTEST_SKIP() << "Xvfb is not installed";
        conn_.reset(xcb_connect(server_.display().constData(), nullptr));
        ASSERT_FALSE(xcb_connection_has_error(conn_.get()));
        // A root of one known colour.
        xcb_connection_t* c = conn_.get();
        const std::uint32_t values[] = {0x00123456};
        xcb_change_window_attributes(c, X11::rootWindow(c), XCB_CW_BACK_PIXEL, values);
        // Changing the background pixel repaints nothing by itself, so the root is cleared too; a
        // width and height of 0 reach to the window's edges.
        xcb_clear_area(c, 0, X11::rootWindow(c), 0, 0, 0, 0);
        // Waiting for this reply proves that the server has handled the clear, which came earlier
        // on the same connection, before the grabber looks at the root.
        X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        grabber_ = std::make_unique<StillGrabber>(server_.display());
    }

    // Members are destroyed in reverse order: the grabber and the connection go before the server
    // they talk to.
    PrivateXServer server_{QSize(320, 200)};
    std::unique_ptr<xcb_connection_t, Disconnect> conn_;
    std::unique_ptr<StillGrabber> grabber_;
};

TEST_F(StillGrabberOnPrivateServer, AnswersOnTheMainThread)
{
    QObject receiver;
    std::optional<GrabOutcome> answer;
    QThread* answeredOn = nullptr;
    grabber_->grabRoot(QRect(10, 10, 50, 40), &receiver, [&](GrabOutcome o) {
        answer = std::move(o);
        answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(answer) << "the answer must not come back before the caller returns to its loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    ASSERT_TRUE(answer->ok()) << answer->detail.toStdString();
    EXPECT_EQ(answer->image.size(), QSize(50, 40));
    // The last row of a 40-pixel-high image is 39; the root pixel 0x123456 splits into red 0x12,
    // green 0x34 and blue 0x56.
    EXPECT_EQ(answer->image.pixel(0, 39), qRgb(0x12, 0x34, 0x56));

    std::optional<GrabOutcome> gone;
    grabber_->grabWindow(0x7fffff, &receiver, [&](GrabOutcome o) { gone = std::move(o); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.has_value(); }, 5000));
    EXPECT_EQ(gone->failure, GrabFailure::WindowGone);
}

TEST_F(StillGrabberOnPrivateServer, DropsCancelledAnswersAndThoseOfDestroyedReceivers)
{
    QObject receiver;
    int unwanted = 0;
    GrabTicket cancelled = grabber_->grabRoot(QRect(0, 0, 320, 200), &receiver, [&](GrabOutcome) { ++unwanted; });
    cancelled.cancel();
    {
        QObject shortLived;
        grabber_->grabRoot(QRect(0, 0, 320, 200), &shortLived, [&](GrabOutcome) { ++unwanted; });
    }
    // The worker answers in order: once the last answer is in, the earlier two were dropped.
    bool last = false;
    grabber_->grabRoot(QRect(0, 0, 1, 1), &receiver, [&](GrabOutcome) { last = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return last; }, 5000));
    // Spins the loop a little longer so that a stray callback would still be counted.
    QTest::qWait(20);
    EXPECT_EQ(unwanted, 0);
}

TEST_F(StillGrabberOnPrivateServer, KeptContentsAreReleasedWithTheHandle)
{
    QObject receiver;
    bool done = false;
    {
        KeptWindowContents kept = grabber_->keepWindowContents();
        KeptWindowContents moved = std::move(kept);
        grabber_->grabRoot(QRect(0, 0, 8, 8), &receiver, [&](GrabOutcome o) { done = o.ok(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }
    // Released: the server no longer redirects the root's children for us.
    xcb_connection_t* c = conn_.get();
    bool finished = false;
    grabber_->grabRoot(QRect(0, 0, 1, 1), &receiver, [&](GrabOutcome) { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, X11::rootWindow(c), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Naming the pixmap of an unmapped window fails in any case, so the probe is mapped to leave
    // the missing redirection as the cause.
    xcb_map_window(c, probe);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_composite_query_version_reply_t* v =
        xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr);
    std::free(v);
    // Naming the pixmap of a window nobody redirects fails.
    xcb_generic_error_t* error = xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, probe, pixmap));
    EXPECT_NE(error, nullptr);
    std::free(error);
}

} // namespace
