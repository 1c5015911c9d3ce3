/*
 * Tracks which phase a recording is in, and turns its end into an outcome and its length into
 * text. next is a pure lookup from phase and event to the following phase, and apply stores that
 * result, so an event refused by next leaves the state as it was. The usual path runs from Idle
 * through Choosing, SelectingArea for an area, CountingDown, Recording and Finishing back to Idle.
 * hotKeyAction only reads the phase; acting on its answer is up to the caller.
 */
#include "recording/RecordingState.h"

#include <limits>

namespace QuilmoCore {

HotKeyAction RecordingState::hotKeyAction() const
{
    // One overload per phase and no catch-all, so a phase added to RecordingPhase does not compile
    // until its action is chosen here.
    struct Visitor {
        HotKeyAction operator()(const Phase::Idle&) const { return HotKeyAction::openPanel; }
        HotKeyAction operator()(const Phase::Choosing&) const { return HotKeyAction::showPanel; }
        HotKeyAction operator()(const Phase::SelectingArea&) const { return HotKeyAction::ignore; }
        HotKeyAction operator()(const Phase::CountingDown&) const { return HotKeyAction::ignore; }
        HotKeyAction operator()(const Phase::Recording&) const { return HotKeyAction::stop; }
        HotKeyAction operator()(const Phase::Finishing&) const { return HotKeyAction::ignore; }
    };
    return std::visit(Visitor{}, phase);
}

std::optional<RecordingPhase> RecordingState::next(const RecordingPhase& from, RecordingEvent event,
                                                   const QDateTime& now)
{
    using E = RecordingEvent;
    struct Visitor {
        E event;
        const QDateTime& now;

        std::optional<RecordingPhase> operator()(const Phase::Idle&) const
        {
            switch (event) {
            // Staying in Idle still counts as an allowed event: apply returns true here, whereas
            // an absent result makes it return false.
            case E::commandWithoutPermission:
                return Phase::Idle{};
            case E::command:
                return Phase::Choosing{};
            default:
                return std::nullopt;
            }
        }
        std::optional<RecordingPhase> operator()(const Phase::Choosing&) const
        {
            switch (event) {
            case E::listingFailed:
            case E::panelClosed:
            case E::recordImpossible:
            case E::microphoneCancelled:
                return Phase::Idle{};
            case E::recordArea:
                return Phase::SelectingArea{};
            case E::recordReady:
                return Phase::CountingDown{};
            default:
                return std::nullopt;
            }
        }
        std::optional<RecordingPhase> operator()(const Phase::SelectingArea&) const
        {
            switch (event) {
            case E::selectionCancelled:
            case E::areaUnusable:
            case E::microphoneCancelled:
                return Phase::Idle{};
            case E::areaReady:
                return Phase::CountingDown{};
            default:
                return std::nullopt;
            }
        }
        std::optional<RecordingPhase> operator()(const Phase::CountingDown&) const
        {
            switch (event) {
            // The one transition that uses now, so elapsed time counts from the running stream and
            // not from the countdown.
            case E::streamStarted:
                return Phase::Recording{now};
            case E::startFailed:
            // The recorder may end before streamStarted is applied; without this case the phase
            // would stay in CountingDown.
            case E::recorderFinished:
                return Phase::Idle{};
            default:
                return std::nullopt;
            }
        }
        std::optional<RecordingPhase> operator()(const Phase::Recording&) const
        {
            switch (event) {
            case E::stopRequested:
                return Phase::Finishing{};
            // A recorder that ends on its own skips Finishing, which is entered only by a
            // requested stop.
            case E::recorderFinished:
                return Phase::Idle{};
            default:
                return std::nullopt;
            }
        }
        std::optional<RecordingPhase> operator()(const Phase::Finishing&) const
        {
            // A further stopRequested is refused here, so asking twice to stop changes nothing.
            if (event == E::recorderFinished)
                return Phase::Idle{};
            return std::nullopt;
        }
    };
    return std::visit(Visitor{event, now}, from);
}

bool RecordingState::apply(RecordingEvent event, const QDateTime& now)
{
    std::optional<RecordingPhase> to = next(phase, event, now);
    if (!to)
        return false;
    phase = std::move(*to);
    return true;
}

RecordingOutcome decideOutcome(bool started, qint64 fileSize, const std::optional<QString>& error, bool userStopped)
{
    // Any size other than zero counts as a file, negative values included, but only once the
    // stream has started.
    const bool hasFile = started && fileSize != 0;
    const bool clean = !error.has_value() || userStopped;
    // error is dereferenced only when clean is false, which implies that it holds a value. With
    // 5000 bytes and an error the result is Partial, or Saved if the user had stopped; with 0
    // bytes the same two cases give Failed and Empty.
    if (hasFile)
        return clean ? RecordingOutcome{Outcome::Saved{}} : RecordingOutcome{Outcome::Partial{*error}};
    return clean ? RecordingOutcome{Outcome::Empty{}} : RecordingOutcome{Outcome::Failed{*error}};
}

QString Elapsed::string(double seconds)
{
    // Truncation towards zero; huge or NaN inputs clamp rather than overflow.
    qint64 t = 0;
    // NaN is the one value that differs from itself, so it skips the conversion and leaves t at 0.
    if (seconds == seconds) {
        // Casting a double outside the qint64 range is undefined behaviour, so both bounds sit
        // just inside the limit of about 9.22e18. Values at or below -9.2e18 leave t at 0, which
        // prints the same as other negative input.
        if (seconds >= 9.2e18)
            t = std::numeric_limits<qint64>::max();
        else if (seconds > -9.2e18)
            t = static_cast<qint64>(seconds);
    }
    const qint64 s = t > 0 ? t : 0;
    // Minutes are not padded in this form but seconds are: 75.9 is cut to 75 and gives 1:15. From
    // an hour on the minutes are padded too, so 3725 gives 1:02:05.
    if (t < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace QuilmoCore
