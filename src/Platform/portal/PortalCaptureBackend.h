#pragma once

#include "grab/CaptureBackend.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <deque>
#include <memory>

namespace Platform {

class PortalRequest;

// Captures through the desktop's screenshot portal, the one way a Wayland client may read the
// screen. An area is cut from a picture of the whole desktop; a window is whatever the
// desktop's own chooser gives, since no client may list or read other windows.
//
// One portal request at a time: some backends write every picture to the same file, so the next
// request goes out only once the last file has been read. Area grabs queued while one is on its
// way share the next picture. The file is read and cut on a worker; answers come on the main
// thread.
class PortalCaptureBackend final : public CaptureBackend {
public:
    explicit PortalCaptureBackend(QDBusConnection bus = QDBusConnection::sessionBus());
    ~PortalCaptureBackend() override;

    CaptureCapabilities capabilities() const override;
    // Overlays draw over a picture taken for them: a full-screen window hides what lies beneath
    // it on a Wayland compositor, whatever its alpha.
    bool compositing() const override { return false; }
    GrabTicket grabArea(const QRect& devicePixels, std::vector<std::uint32_t> justHidden, QObject* receiver,
                        Done done) override;
    // The id is not used: the desktop asks the user which window.
    GrabTicket grabWindow(std::uint32_t windowId, QObject* receiver, Done done) override;
    QuilmoCore::WindowList windows() override { return {}; }
    std::shared_ptr<void> keepWindowContents() override { return nullptr; }
    // Starts the portal service (it is started by the bus on first use), so the first capture
    // does not wait for it.
    void warmUp(const QRect& devicePixels) override;

    // A request the portal leaves unanswered this long has failed; the chooser waits on the user.
    static constexpr int kShotTimeoutMs = 15000;
    static constexpr int kChooserTimeoutMs = 300000;

private:
    struct Job {
        bool chooser = false;
        QRect pixels;
        QPointer<QObject> receiver;
        Done done;
        std::shared_ptr<std::atomic<bool>> cancelled;
        bool live() const { return receiver && !cancelled->load(); }
    };
    GrabTicket enqueue(Job job);
    void schedule();
    void next();
    void answered(std::shared_ptr<std::vector<Job>> batch, bool chooser, std::uint64_t serial, bool timedOut,
                  const QVariantMap& results, int outcome, const QString& error);
    void finishBatch(const std::vector<Job>& batch, const std::vector<GrabOutcome>& outcomes);

    QDBusConnection bus_;
    std::deque<Job> queue_;
    bool scheduled_ = false;
    bool busy_ = false;
    std::uint64_t serial_ = 0; // the request on its way; a late answer of an earlier one is dropped
    QPointer<PortalRequest> request_;
    QObject context_; // owns timers and workers' watchers; they end with the backend
};

} // namespace Platform
