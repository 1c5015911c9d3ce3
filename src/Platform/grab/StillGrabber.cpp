#include "grab/StillGrabber.h"

#include "grab/GrabConnection.h"
#include "x11/X11Connection.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace Platform {

namespace {

// A compositing manager repaints after an unmap at its next frame; two frames at 60 Hz and a bit.
constexpr auto kCompositorSettle = std::chrono::milliseconds(40);

// The worker's state. It lives in the worker thread; only tasks posted to it touch it.
class GrabWorker : public QObject {
public:
    GrabConnection& connection()
    {
        if (!connection_ || !connection_->connected())
            connection_ = std::make_unique<GrabConnection>(displayName_);
        return *connection_;
    }
    void setDisplayName(const QByteArray& name)
    {
        displayName_ = name;
        connection_.reset();
    }
    void keep(bool on) { connection().keepWindowContents(on); }

private:
    QByteArray displayName_;
    std::unique_ptr<GrabConnection> connection_;
};

// Owned by the application object, so the worker stops before Qt's own connection closes.
class GrabThread : public QThread {
public:
    explicit GrabThread(QObject* parent) : QThread(parent)
    {
        setObjectName("lumzo-grab");
        worker_->moveToThread(this);
        start();
    }
    ~GrabThread() override
    {
        quit();
        wait(); // the worker is destroyed below, once its thread has stopped
    }
    GrabWorker* worker() const { return worker_.get(); }

private:
    // Lives on the grab thread, so it cannot be a Qt child of this object.
    std::unique_ptr<GrabWorker> worker_ = std::make_unique<GrabWorker>();
};

GrabThread* grabThread()
{
    static QPointer<GrabThread> thread;
    if (!thread && QCoreApplication::instance())
        thread = new GrabThread(QCoreApplication::instance());
    return thread;
}

template <typename Task> void onWorker(Task task)
{
    if (GrabThread* t = grabThread())
        QMetaObject::invokeMethod(t->worker(), std::move(task), Qt::QueuedConnection);
}

// Brings an outcome back to the thread of the object that posts it (the main thread), where the
// receiver and the ticket are checked.
std::function<void(GrabOutcome)> answerTo(QObject* receiver, StillGrabber::Done done,
                                          std::shared_ptr<std::atomic<bool>> cancelled)
{
    QPointer<QObject> guard(receiver);
    GrabThread* home = grabThread();
    return [guard, home, done = std::move(done), cancelled](GrabOutcome outcome) mutable {
        QMetaObject::invokeMethod(
            home,
            [guard, done = std::move(done), cancelled, outcome = std::move(outcome)]() mutable {
                if (!guard || cancelled->load())
                    return;
                done(std::move(outcome));
            },
            Qt::QueuedConnection);
    };
}

// Makes sure the server has carried out everything Qt sent (a hide, above all) before the
// worker's request can overtake it on the other connection.
void syncQtConnection()
{
    if (xcb_connection_t* c = X11::qtConnection()) {
        X11::Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

} // namespace

KeptWindowContents::KeptWindowContents() : active_(true)
{
    onWorker([] {
        if (GrabThread* t = grabThread())
            t->worker()->keep(true);
    });
}

KeptWindowContents::~KeptWindowContents()
{
    release();
}

KeptWindowContents::KeptWindowContents(KeptWindowContents&& other) noexcept : active_(other.active_)
{
    other.active_ = false;
}

KeptWindowContents& KeptWindowContents::operator=(KeptWindowContents&& other) noexcept
{
    if (this != &other) {
        release();
        active_ = other.active_;
        other.active_ = false;
    }
    return *this;
}

void KeptWindowContents::release()
{
    if (!active_)
        return;
    active_ = false;
    onWorker([] {
        if (GrabThread* t = grabThread())
            t->worker()->keep(false);
    });
}

namespace StillGrabber {

GrabTicket grabRoot(const QRect& rootPixels, QObject* receiver, Done done, std::vector<std::uint32_t> justHidden)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    GrabThread* t = grabThread();
    if (!t)
        return GrabTicket(cancelled);
    syncQtConnection();
    auto answer = answerTo(receiver, std::move(done), cancelled);
    GrabWorker* worker = t->worker();
    onWorker([worker, rootPixels, hidden = std::move(justHidden), answer, cancelled]() {
        if (cancelled->load())
            return;
        GrabConnection& c = worker->connection();
        if (!hidden.empty()) {
            c.waitUntilUnmapped(hidden);
            if (c.compositorRunning())
                std::this_thread::sleep_for(kCompositorSettle);
        }
        answer(c.grabRoot(rootPixels));
    });
    return GrabTicket(cancelled);
}

GrabTicket grabWindow(std::uint32_t window, QObject* receiver, Done done)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    GrabThread* t = grabThread();
    if (!t)
        return GrabTicket(cancelled);
    auto answer = answerTo(receiver, std::move(done), cancelled);
    GrabWorker* worker = t->worker();
    onWorker([worker, window, answer, cancelled]() {
        if (cancelled->load())
            return;
        answer(worker->connection().grabWindow(window));
    });
    return GrabTicket(cancelled);
}

KeptWindowContents keepWindowContents()
{
    return KeptWindowContents();
}

void setDisplayName(const QByteArray& name)
{
    if (GrabThread* t = grabThread()) {
        GrabWorker* worker = t->worker();
        onWorker([worker, name] { worker->setDisplayName(name); });
    }
}

} // namespace StillGrabber
} // namespace Platform
