#include "grab/CaptureBackends.h"

#include "common/Texts.h"
#include "grab/X11CaptureBackend.h"
#include "portal/PortalCaptureBackend.h"
#include "session/SessionKind.h"

#include <QPointer>
#include <QTimer>
#include <QtGlobal>

namespace Platform::CaptureBackends {

using QuilmoCore::tx;
using QuilmoCore::txStr;

Choice make(const QString& forced, bool waylandSession)
{
    const QString name = forced.trimmed().toLower();
    // On Wayland an X11 grab sees only XWayland's own windows, and black elsewhere: the portal
    // serves there even when Qt itself runs through XWayland.
    if (name == QLatin1String("portal") || (name.isEmpty() && waylandSession))
        return {std::make_unique<PortalCaptureBackend>(), {}};
    // Reached with an empty name only outside Wayland; a forced "x11" is honoured on Wayland too.
    if (name.isEmpty() || name == QLatin1String("x11"))
        return {std::make_unique<X11CaptureBackend>(), {}};
    // The message shows the value as the user typed it, not the trimmed, lower-case form used for
    // comparing.
    return {nullptr, txStr("LUMZO_BACKEND=%@ não é conhecido: use x11 ou portal", forced)};
}

namespace {
class UnavailableBackend final : public CaptureBackend {
public:
    explicit UnavailableBackend(QString reason) : reason_(std::move(reason)) {}
    CaptureCapabilities capabilities() const override { return {}; }
    bool compositing() const override { return true; }
    GrabTicket grabArea(const QRect&, std::vector<std::uint32_t>, QObject* receiver, Done done) override
    {
        return refuse(receiver, std::move(done));
    }
    GrabTicket grabWindow(std::uint32_t, QObject* receiver, Done done) override
    {
        return refuse(receiver, std::move(done));
    }
    QuilmoCore::WindowList windows() override { return {}; }
    std::shared_ptr<void> keepWindowContents() override { return nullptr; }
    void warmUp(const QRect&) override {}

private:
    GrabTicket refuse(QObject* receiver, Done done)
    {
        // The flag is shared by the ticket and the pending answer, so a cancel before the timer
        // fires suppresses the callback.
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        QPointer<QObject> guard(receiver);
        // A zero timer answers after the caller has its ticket, never from inside grabArea or
        // grabWindow. With the receiver as context, Qt drops the call if that object is destroyed
        // first.
        QTimer::singleShot(0, receiver, [guard, cancelled, done = std::move(done), reason = reason_] {
            if (guard && !cancelled->load())
                done(GrabOutcome::failed(GrabFailure::NoDisplay, reason));
        });
        return GrabTicket(cancelled);
    }
    QString reason_;
};
} // namespace

std::unique_ptr<CaptureBackend> unavailable(QString reason)
{
    return std::make_unique<UnavailableBackend>(std::move(reason));
}

Choice make()
{
    return make(qEnvironmentVariable("LUMZO_BACKEND"), SessionKind::wayland());
}

} // namespace Platform::CaptureBackends
