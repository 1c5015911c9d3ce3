/*
 * Turns queued grabs into one screenshot request at a time. grabArea() and grabWindow() both go
 * through enqueue(), which arms a zero-delay timer; next() then takes a batch off the queue and
 * sends the request. Either the portal's reply or the timeout reaches answered(), which fails the
 * batch or has cutShot() read the file on a worker, and finishBatch() hands out the results and
 * starts the next round. busy_ stays set from next() to finishBatch(), so that no second picture
 * is requested before the first is read.
 */
#include "portal/PortalCaptureBackend.h"

#include "log/Log.h"
#include "portal/PortalRequest.h"
#include "portal/PortalShot.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace Platform {

namespace {
constexpr const char* kScreenshotInterface = "org.freedesktop.portal.Screenshot";

// Reads and cuts one answered picture; runs on a worker.
std::vector<GrabOutcome> cutShot(const QString& path, bool remove, bool chooser, const std::vector<QRect>& areas,
                                 const std::vector<PortalShot::ScreenPlace>& screens)
{
    // Read once for the whole batch, as the file may be removed by this call. The loop below still
    // gives one outcome per area when reading fails, since finishBatch() pairs outcomes with jobs
    // by index.
    const std::optional<QImage> shot = PortalShot::takeFile(path, remove);
    std::vector<GrabOutcome> outcomes;
    for (const QRect& area : areas) {
        if (!shot) {
            outcomes.push_back(GrabOutcome::failed(GrabFailure::Refused, QStringLiteral("portal picture not read")));
            continue;
        }
        // The chooser's picture is already what the user picked, and its job carries an empty
        // rectangle, so there is nothing to cut.
        if (chooser) {
            outcomes.push_back(GrabOutcome::success(*shot));
            continue;
        }
        QImage part = PortalShot::cut(*shot, area, screens);
        if (part.isNull())
            outcomes.push_back(
                GrabOutcome::failed(GrabFailure::NothingToGrab, QStringLiteral("area outside the desktop")));
        else
            outcomes.push_back(GrabOutcome::success(std::move(part)));
    }
    return outcomes;
}
} // namespace

PortalCaptureBackend::PortalCaptureBackend(QDBusConnection bus) : bus_(std::move(bus)) {}

PortalCaptureBackend::~PortalCaptureBackend()
{
    // The request has no parent and would outlive the backend. cancel() reports nothing, so jobs
    // still waiting are dropped without their callbacks being run.
    if (request_)
        request_->cancel();
}

CaptureCapabilities PortalCaptureBackend::capabilities() const
{
    return {.coveredWindowsWhole = false, .permissionToAsk = true, .windowListAvailable = false};
}

GrabTicket PortalCaptureBackend::grabArea(const QRect& devicePixels, std::vector<std::uint32_t>, QObject* receiver,
                                          Done done)
{
    // Windows that just left need nothing here: the compositor has them off the screen before
    // the portal's own client gets to read it.
    return enqueue({false, devicePixels, receiver, std::move(done), std::make_shared<std::atomic<bool>>(false)});
}

GrabTicket PortalCaptureBackend::grabWindow(std::uint32_t, QObject* receiver, Done done)
{
    return enqueue({true, {}, receiver, std::move(done), std::make_shared<std::atomic<bool>>(false)});
}

GrabTicket PortalCaptureBackend::enqueue(Job job)
{
    // Built before the move below, which would leave job.cancelled empty. The ticket is given the
    // same flag that Job::live() reads.
    GrabTicket ticket(job.cancelled);
    queue_.push_back(std::move(job));
    schedule();
    return ticket;
}

// Every grab asked for in this turn of the loop shares one picture.
void PortalCaptureBackend::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, &context_, [this] {
        // Cleared before next() runs, so a grab queued from now on can arm a new timer.
        scheduled_ = false;
        next();
    });
}

void PortalCaptureBackend::next()
{
    // Nothing is lost by returning here: finishBatch() schedules again if the queue is not empty.
    if (busy_)
        return;
    while (!queue_.empty() && !queue_.front().live())
        queue_.pop_front();
    if (queue_.empty())
        return;
    auto batch = std::make_shared<std::vector<Job>>();
    const bool chooser = queue_.front().chooser;
    if (chooser) {
        batch->push_back(std::move(queue_.front()));
        queue_.pop_front();
    } else {
        // Takes the run of area jobs up to the next chooser job, keeping the order. A queue of
        // area, area, window, area goes out as three requests: the two areas together, the window,
        // then the last area. Dead jobs are popped without joining the batch.
        while (!queue_.empty() && !queue_.front().chooser) {
            if (queue_.front().live())
                batch->push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
    }
    busy_ = true;
    const std::uint64_t serial = ++serial_;
    QVariantMap options;
    options.insert(QStringLiteral("interactive"), chooser);
    request_ = PortalRequest::call(
        bus_, PortalRequest::Method{QLatin1String(kScreenshotInterface), QStringLiteral("Screenshot"), {QString()}},
        options, &context_, [this, batch, chooser, serial](PortalResponse r) {
            answered(batch, chooser, serial, false, r.results, static_cast<int>(r.outcome), r.error);
        });
    // This timer is not stopped when the answer comes; the serial makes it harmless. If request 1
    // is answered, serial_ becomes 2 and the next request gets 3, so the timer holding 1 returns
    // at once.
    QTimer::singleShot(chooser ? kChooserTimeoutMs : kShotTimeoutMs, &context_, [this, batch, chooser, serial] {
        if (serial != serial_ || !busy_)
            return;
        if (request_)
            request_->cancel();
        // cancel() does not call back, so the batch has to be failed from here; otherwise busy_
        // would stay set and the queue would stall.
        answered(batch, chooser, serial, true, {}, static_cast<int>(PortalResponse::Outcome::Failed),
                 QStringLiteral("the screenshot portal did not answer"));
    });
}

void PortalCaptureBackend::answered(std::shared_ptr<std::vector<Job>> batch, bool chooser, std::uint64_t serial,
                                    bool timedOut, const QVariantMap& results, int outcome, const QString& error)
{
    // Lets the first of reply and timeout through. A reply already queued when the timeout fires
    // is still delivered, and is dropped here because the serial has moved on.
    if (serial != serial_ || !busy_)
        return;
    // From here on a timer firing late has nothing to end.
    ++serial_;
    request_ = nullptr;
    const auto failAll = [&](GrabFailure why, const QString& detail) {
        finishBatch(*batch, std::vector<GrabOutcome>(batch->size(), GrabOutcome::failed(why, detail)));
    };
    switch (static_cast<PortalResponse::Outcome>(outcome)) {
    case PortalResponse::Outcome::Cancelled:
        // Without a dialog of its own a cancelled request is the desktop refusing us; with the
        // chooser it is the user closing it.
        failAll(chooser ? GrabFailure::Cancelled : GrabFailure::Denied, QStringLiteral("screenshot cancelled"));
        return;
    case PortalResponse::Outcome::Failed:
        // An error text means the call itself failed or timed out. Without one, the portal did
        // respond, with a code that is neither success nor cancelled.
        if (timedOut || !error.isEmpty())
            failAll(GrabFailure::Unavailable, error);
        else
            failAll(chooser ? GrabFailure::Refused : GrabFailure::Denied, QStringLiteral("screenshot refused"));
        return;
    case PortalResponse::Outcome::Success:
        break;
    }
    const QString uri = results.value(QStringLiteral("uri")).toString();
    const std::optional<QString> path = PortalShot::localPath(uri);
    if (!path) {
        failAll(GrabFailure::Refused, QStringLiteral("the portal answered with no local file: ") + uri.left(200));
        return;
    }
    const bool remove = PortalShot::isTemporary(*path, QDir::tempPath(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    std::vector<QRect> areas;
    // One entry per job, in batch order; a chooser job adds its empty rectangle so that cutShot()
    // still produces one outcome for it.
    for (const Job& job : *batch)
        areas.push_back(job.pixels);
    // The screens are read here on the main thread, and the worker gets its own copy of the
    // layout.
    const auto screens = PortalShot::layoutOf(QGuiApplication::screens());
    auto* watcher = new QFutureWatcher<std::vector<GrabOutcome>>(&context_);
    // The watcher belongs to context_, so if the backend goes first this callback never runs. The
    // worker is a free function with its own copies and does not touch the backend.
    QObject::connect(watcher, &QFutureWatcherBase::finished, &context_, [this, watcher, batch] {
        watcher->deleteLater();
        finishBatch(*batch, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(cutShot, *path, remove, chooser, std::move(areas), screens));
}

void PortalCaptureBackend::finishBatch(const std::vector<Job>& batch, const std::vector<GrabOutcome>& outcomes)
{
    // Liveness is checked again, as a receiver may have died or a grab been cancelled while the
    // picture was on its way.
    for (std::size_t i = 0; i < batch.size() && i < outcomes.size(); ++i)
        if (batch[i].live() && batch[i].done)
            batch[i].done(outcomes[i]);
    // The picture's file has been read: the next request may write its own.
    busy_ = false;
    // Covers jobs that arrived while busy_ was set, including any queued by the callbacks above.
    if (!queue_.empty())
        schedule();
}

void PortalCaptureBackend::warmUp(const QRect&)
{
    // Reading a property writes no picture, so this goes round the queue and busy_. The reply is
    // ignored, and a failure shows only at the first real capture.
    QDBusMessage get =
        QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({QLatin1String(kScreenshotInterface), QStringLiteral("version")});
    bus_.asyncCall(get);
}

} // namespace Platform
