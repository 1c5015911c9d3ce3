/*
 * Ties a set of overlays to the stage from opening to closing, and cancels the session when the
 * screens change.
 */
#include "capture/OverlaySession.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace Quilmo {

OverlaySession::~OverlaySession()
{
    close();
}

void OverlaySession::open(OverlayList overlays)
{
    // Claimed before any state changes, since this may cancel another session and run its
    // callback.
    stage_.claim(this);
    ++serial_;
    overlays_ = std::move(overlays);
    kept_ = stage_.keepWindowContents();
    screenWatch_ = std::make_unique<QObject>();
    // A cancel meant for an earlier opening sees a different serial and does nothing.
    const quint64 mine = serial_;
    const auto cancelled = [this, mine] {
        if (serial_ == mine && running())
            cancel();
    };
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, screenWatch_.get(), cancelled);
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, screenWatch_.get(), cancelled);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, screenWatch_.get(), cancelled);
    if (overlays_.empty()) {
        // Nothing to show on: answered later, as every answer is.
        QMetaObject::invokeMethod(screenWatch_.get(), cancelled, Qt::QueuedConnection);
        return;
    }
    stage_.present(overlays_);
    stage_.keepKeyboard();
}

void OverlaySession::close()
{
    stage_.release(this);
    // Destroying the watcher drops its screen connections and any cancel still queued on it.
    screenWatch_.reset();
    stage_.releaseLater(std::move(kept_));
    for (const auto& overlay : overlays_)
        if (overlay) {
            // Hidden at once but deleted later, because the answer may come from this overlay's
            // own callback.
            overlay->leave();
            overlay->deleteLater();
        }
    overlays_.clear();
}

} // namespace Quilmo
