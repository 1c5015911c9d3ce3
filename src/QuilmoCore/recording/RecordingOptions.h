#pragma once

#include "recording/RecordingTarget.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

namespace QuilmoCore {

// The user's last choices for a screen recording.
struct RecordingOptions {
    RecordingTarget target = Target::MainDisplay{};
    std::optional<QString> microphoneID; // audio source to record; absent: no microphone
    bool systemAudio = true;
    bool showClicks = true;
    bool showCursor = true;
    qint64 countdown = 0; // seconds; 0: none

    static constexpr std::array<qint64, 4> countdownChoices{0, 3, 5, 10};
    static constexpr const char* settingsKey = "opcoesGravacao";

    friend bool operator==(const RecordingOptions&, const RecordingOptions&) = default;

    // Compact UTF-8 JSON, keys named after the fields; "microphoneID" only when one is set.
    QByteArray toJson() const;
    // Absent when the data is not the JSON object of this type (not JSON, a required key
    // missing, a wrong type, a malformed target). Does not validate.
    static std::optional<RecordingOptions> fromJson(const QByteArray& json);
    // What a stored settings value loads as: the decoded options, or the defaults when nothing
    // usable is stored (no value, not a byte blob, or undecodable).
    static RecordingOptions fromStored(const QVariant& stored);

    // A copy corrected against what exists now: a missing display or window falls back to the
    // main display, a missing microphone to none, a countdown outside the choices to 0.
    RecordingOptions validated(const QSet<std::uint32_t>& displayIDs, const QSet<std::uint32_t>& windowIDs,
                               const QSet<QString>& microphoneIDs) const;
};

// The user's last choices for an audio-only recording.
struct AudioOptions {
    std::optional<QString> microphoneID;
    bool systemAudio = false;
    qint64 countdown = 0;

    static constexpr const char* settingsKey = "opcoesAudio";

    friend bool operator==(const AudioOptions&, const AudioOptions&) = default;

    // A recording with neither source has nothing to record.
    bool canRecord() const { return microphoneID.has_value() || systemAudio; }

    QByteArray toJson() const;
    static std::optional<AudioOptions> fromJson(const QByteArray& json);
    static AudioOptions fromStored(const QVariant& stored);
    AudioOptions validated(const QSet<QString>& microphoneIDs) const;
};

bool isCountdownChoice(qint64 seconds);

} // namespace QuilmoCore
