#include "grab/CaptureBackends.h"

#include "common/Texts.h"
#include "grab/X11CaptureBackend.h"

#include <QPointer>
#include <QTimer>
#include <QtGlobal>

namespace Platform::CaptureBackends {

using QuilmoCore::tx;
using QuilmoCore::txStr;

Choice make(const QString& forced)
{
    const QString name = forced.trimmed().toLower();
    if (name.isEmpty() || name == QLatin1String("x11"))
        return {std::make_unique<X11CaptureBackend>(), {}};
    // A Wayland session runs us through XWayland until the portal backend exists; forcing it must
    // not quietly hand back something else.
    if (name == QLatin1String("portal"))
        return {nullptr, tx("a captura pelo portal ainda não existe nesta versão (LUMZO_BACKEND=portal)")};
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
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        QPointer<QObject> guard(receiver);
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
    return make(qEnvironmentVariable("LUMZO_BACKEND"));
}

} // namespace Platform::CaptureBackends
