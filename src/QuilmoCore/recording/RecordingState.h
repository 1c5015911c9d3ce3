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

using RecordingPhase =
    std::variant<Phase::Idle, Phase::Choosing, Phase::SelectingArea, Phase::CountingDown, Phase::Recording, Phase::Finishing>;

// What the recording command (menu item or hotkey) does in the current phase.
enum class HotKeyAction { openPanel, showPanel, stop, ignore };

struct RecordingState {
    RecordingPhase phase = Phase::Idle{};

    HotKeyAction hotKeyAction() const;
    bool isIdle() const { return std::holds_alternative<Phase::Idle>(phase); }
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
