#include "recording/RecordingState.h"

#include <limits>

namespace QuilmoCore {

HotKeyAction RecordingState::hotKeyAction() const
{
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

RecordingOutcome decideOutcome(bool started, qint64 fileSize, const std::optional<QString>& error, bool userStopped)
{
    const bool hasFile = started && fileSize != 0;
    const bool clean = !error.has_value() || userStopped;
    if (hasFile)
        return clean ? RecordingOutcome{Outcome::Saved{}} : RecordingOutcome{Outcome::Partial{*error}};
    return clean ? RecordingOutcome{Outcome::Empty{}} : RecordingOutcome{Outcome::Failed{*error}};
}

QString Elapsed::string(double seconds)
{
    // Truncation towards zero; huge or NaN inputs clamp rather than overflow.
    qint64 t = 0;
    if (seconds == seconds) {
        if (seconds >= 9.2e18)
            t = std::numeric_limits<qint64>::max();
        else if (seconds > -9.2e18)
            t = static_cast<qint64>(seconds);
    }
    const qint64 s = t > 0 ? t : 0;
    if (t < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace QuilmoCore
