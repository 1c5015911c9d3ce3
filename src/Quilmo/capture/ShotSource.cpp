/*
 * Gives still captures their pixels through one replaceable source. shotSource() returns the
 * installed source or else a built-in one, which calls the platform's grabber and translates its
 * outcome into this layer's GrabOutcome before passing it on.
 */
#include "capture/ShotSource.h"

#include "common/Texts.h"
#include "grab/StillGrabber.h"
#include "log/Log.h"

#include <QCoreApplication>

namespace Quilmo {

namespace {

using QuilmoCore::tx;

// A vanished window is reported by its flag alone, without a text, which leaves the wording to the
// caller. A failure that names no reason is treated as Refused.
GrabOutcome fromPlatform(Platform::GrabOutcome o)
{
    GrabOutcome outcome;
    if (o.ok()) {
        outcome.image = std::move(o.image);
        return outcome;
    }
    qCWarning(Platform::Log::capture) << "grab failed:" << o.detail;
    switch (o.failure.value_or(Platform::GrabFailure::Refused)) {
    case Platform::GrabFailure::WindowGone:
        outcome.windowGone = true;
        break;
    case Platform::GrabFailure::NoDisplay:
        outcome.error = tx("não há tela para capturar");
        break;
    case Platform::GrabFailure::NothingToGrab:
    case Platform::GrabFailure::Refused:
        outcome.error = tx("o servidor gráfico recusou a captura");
        break;
    }
    return outcome;
}

// The display's own pixels, read on the grabber's worker thread.
class DisplaySource final : public ShotSource {
public:
    void grabRoot(const QRect& native, std::vector<std::uint32_t> justHidden, Done done) override
    {
        Platform::StillGrabber::grabRoot(
            native, qApp, [done = std::move(done)](Platform::GrabOutcome o) { done(fromPlatform(std::move(o))); },
            std::move(justHidden));
    }

    void grabWindow(std::uint32_t windowId, Done done) override
    {
        Platform::StillGrabber::grabWindow(
            windowId, qApp, [done = std::move(done)](Platform::GrabOutcome o) { done(fromPlatform(std::move(o))); });
    }
};

// Not owned: whoever installs a source must keep it alive until it is replaced or reset to null.
ShotSource* installed = nullptr;

} // namespace

ShotSource& shotSource()
{
    // Built on the first call and kept until the process ends.
    static DisplaySource display;
    return installed ? *installed : display;
}

void setShotSource(ShotSource* source)
{
    installed = source;
}

} // namespace Quilmo
