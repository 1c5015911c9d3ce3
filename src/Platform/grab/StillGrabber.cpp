#include "grab/StillGrabber.h"

#include "grab/GrabConnection.h"
#include "x11/X11Connection.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

namespace Platform {

namespace {

// A compositing manager repaints after an unmap at its next frame; two frames at 60 Hz and a bit.
constexpr auto kCompositorSettle = std::chrono::milliseconds(40);

// Makes sure the server has carried out everything Qt sent (a hide, above all) before the
// worker's request can overtake it on the other connection.
void syncQtConnection()
{
    if (xcb_connection_t* c = X11::qtConnection()) {
        X11::Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

} // namespace

// The worker's state. It lives in the worker thread; only tasks posted to it touch it.
class GrabWorker : public QObject {
public:
    explicit GrabWorker(QByteArray displayName) : displayName_(std::move(displayName)) {}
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

    // After a grab: once grabs have stopped for a while, the kept segments give their pages
    // back (a whole screen at 4K is 33 MB), until the next grab writes them again.
    void grabbed()
    {
        if (!idle_) {
            idle_ = new QTimer(this);
            idle_->setSingleShot(true);
            idle_->setInterval(kIdleRelease);
            QObject::connect(idle_, &QTimer::timeout, this, [this] {
                // A segment an image still holds (an open editor's) is asked again later.
                if (connection_ && connection_->releaseIdlePages())
                    idle_->start();
            });
        }
        idle_->start();
    }

private:
    static constexpr std::chrono::milliseconds kIdleRelease{5000};

    QByteArray displayName_;
    std::unique_ptr<GrabConnection> connection_;
    QTimer* idle_ = nullptr; // a child, on the grab thread
};

// The thread object lives on the main thread: answers are posted to it, so they are dropped
// once it is gone.
class GrabThread : public QThread {
public:
    explicit GrabThread(const QByteArray& displayName) : worker_(std::make_unique<GrabWorker>(displayName))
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

    template <typename Task> void post(Task task)
    {
        QMetaObject::invokeMethod(worker_.get(), std::move(task), Qt::QueuedConnection);
    }

    // Brings an outcome back to this object's thread (the main thread), where the receiver and
    // the ticket are checked.
    std::function<void(GrabOutcome)> answerTo(QObject* receiver, StillGrabber::Done done,
                                              std::shared_ptr<std::atomic<bool>> cancelled)
    {
        QPointer<QObject> guard(receiver);
        return [this, guard, done = std::move(done), cancelled](GrabOutcome outcome) mutable {
            QMetaObject::invokeMethod(
                this,
                [guard, done = std::move(done), cancelled, outcome = std::move(outcome)]() mutable {
                    if (!guard || cancelled->load())
                        return;
                    done(std::move(outcome));
                },
                Qt::QueuedConnection);
        };
    }

private:
    // Lives on the grab thread, so it cannot be a Qt child of this object.
    std::unique_ptr<GrabWorker> worker_;
};

KeptWindowContents::KeptWindowContents(GrabThread* thread) : thread_(thread), active_(thread != nullptr)
{
    if (thread_)
        thread_->post([worker = thread_->worker()] { worker->keep(true); });
}

KeptWindowContents::~KeptWindowContents()
{
    release();
}

KeptWindowContents::KeptWindowContents(KeptWindowContents&& other) noexcept
    : thread_(std::move(other.thread_)), active_(other.active_)
{
    other.active_ = false;
}

KeptWindowContents& KeptWindowContents::operator=(KeptWindowContents&& other) noexcept
{
    if (this != &other) {
        release();
        thread_ = std::move(other.thread_);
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
    if (thread_)
        thread_->post([worker = thread_->worker()] { worker->keep(false); });
}

StillGrabber::StillGrabber(QByteArray displayName) : displayName_(std::move(displayName)) {}

StillGrabber::~StillGrabber() = default;

GrabThread* StillGrabber::thread()
{
    // Started on first use, so a program that never captures never has the thread.
    if (!thread_ && QCoreApplication::instance())
        thread_ = std::make_unique<GrabThread>(displayName_);
    return thread_.get();
}

GrabTicket StillGrabber::grabRoot(const QRect& rootPixels, QObject* receiver, Done done,
                                  std::vector<std::uint32_t> justHidden)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    GrabThread* t = thread();
    if (!t)
        return GrabTicket(cancelled);
    syncQtConnection();
    auto answer = t->answerTo(receiver, std::move(done), cancelled);
    t->post([worker = t->worker(), rootPixels, hidden = std::move(justHidden), answer, cancelled]() {
        if (cancelled->load())
            return;
        GrabConnection& c = worker->connection();
        if (!hidden.empty()) {
            c.waitUntilUnmapped(hidden);
            if (c.compositorRunning())
                std::this_thread::sleep_for(kCompositorSettle);
        }
        answer(c.grabRoot(rootPixels));
        worker->grabbed();
    });
    return GrabTicket(cancelled);
}

GrabTicket StillGrabber::grabWindow(std::uint32_t window, QObject* receiver, Done done)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    GrabThread* t = thread();
    if (!t)
        return GrabTicket(cancelled);
    auto answer = t->answerTo(receiver, std::move(done), cancelled);
    t->post([worker = t->worker(), window, answer, cancelled]() {
        if (cancelled->load())
            return;
        answer(worker->connection().grabWindow(window));
        worker->grabbed();
    });
    return GrabTicket(cancelled);
}

KeptWindowContents StillGrabber::keepWindowContents()
{
    return KeptWindowContents(thread());
}

void StillGrabber::setDisplayName(const QByteArray& name)
{
    displayName_ = name;
    if (thread_)
        thread_->post([worker = thread_->worker(), name] { worker->setDisplayName(name); });
}

} // namespace Platform
