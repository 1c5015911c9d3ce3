#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>

namespace QuilmoCore {

namespace Phase {
struct Idle {
    friend bool operator==(const Idle&, const Idle&) = default;
};
struct Choosing {
    friend bool operator==(const Choosing&, const Choosing&) = default;
};
struct SelectingArea {
    friend bool operator==(const SelectingArea&, const SelectingArea&) = default;
};
struct CountingDown {
    friend bool operator==(const CountingDown&, const CountingDown&) = default;
};
struct Recording {
    QDateTime since; // the moment the stream started
    friend bool operator==(const Recording&, const Recording&) = default;
};
struct Finishing {
    friend bool operator==(const Finishing&, const Finishing&) = default;
};
} // namespace Phase

using RecordingPhase = std::variant<Phase::Idle, Phase::Choosing, Phase::SelectingArea, Phase::CountingDown,
                                    Phase::Recording, Phase::Finishing>;

// What the recording command (menu item or hotkey) does in the current phase.
enum class HotKeyAction { openPanel, showPanel, stop, ignore };

// What happens to a recording on its way from the command to the saved file. Each is allowed
// in some phases only; see RecordingState::next.
enum class RecordingEvent {
    commandWithoutPermission, // the recording command while screen recording is not permitted
    command,                  // the screen or audio recording command
    listingFailed,            // the capture sources could not be listed
    panelClosed,              // the panel was cancelled or closed
    recordArea,               // record pressed with an area target
    recordImpossible,         // record pressed, but no display is listed or the window is gone
    recordReady,              // record pressed and the sources are settled
    microphoneCancelled,      // cancelled at the microphone question (or nothing left to record)
    selectionCancelled,       // the area selector was cancelled
    areaUnusable,             // the area is too small or off the display
    areaReady,                // the area is usable and the sources are settled
    streamStarted,            // the countdown is over and the stream runs
    startFailed,              // filter, Desktop or stream could not be set up
    recorderFinished,         // the recorder ended (on its own, or after a stop)
    stopRequested,            // status item, stop hotkey, screen lock, recording command or quitting
};

struct RecordingState {
    RecordingPhase phase = Phase::Idle{};

    HotKeyAction hotKeyAction() const;
    bool isIdle() const { return std::holds_alternative<Phase::Idle>(phase); }

    // The phase an event leads to from `from`, or absent when the event is not allowed there
    // (nothing leaves the countdown early, for one). `now` dates the start of a recording.
    static std::optional<RecordingPhase> next(const RecordingPhase& from, RecordingEvent event, const QDateTime& now);
    // Moves to the next phase when the event is allowed; false (and no change) when it is not.
    bool apply(RecordingEvent event, const QDateTime& now = QDateTime::currentDateTimeUtc());
};

namespace Outcome {
struct Failed {
    QString error;
    friend bool operator==(const Failed&, const Failed&) = default;
};
struct Partial {
    QString error;
    friend bool operator==(const Partial&, const Partial&) = default;
};
struct Saved {
    friend bool operator==(const Saved&, const Saved&) = default;
};
struct Empty {
    friend bool operator==(const Empty&, const Empty&) = default;
};
} // namespace Outcome

using RecordingOutcome = std::variant<Outcome::Failed, Outcome::Partial, Outcome::Saved, Outcome::Empty>;

// How a finished recording turned out. An error that arrives after the user asked to stop is
// not held against the recording.
RecordingOutcome decideOutcome(bool started, qint64 fileSize, const std::optional<QString>& error, bool userStopped);

namespace Elapsed {
// "m:ss" below an hour, "h:mm:ss" from there; negative inputs show 0:00.
QString string(double seconds);
} // namespace Elapsed

} // namespace QuilmoCore
