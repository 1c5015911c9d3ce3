#pragma once

// The sound server, reached through its asynchronous API on a main loop thread of its own.
// Connecting never spawns a server and never waits longer than the timeout.

#include "recorder/SoundSources.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

class PulseSound {
public:
    PulseSound();
    ~PulseSound();
    PulseSound(const PulseSound&) = delete;
    PulseSound& operator=(const PulseSound&) = delete;

    bool connect(int timeoutMs);
    std::optional<SoundSourceList> sources(int timeoutMs);
    // The source that records what the default sink plays, or empty.
    QString defaultSinkMonitor(int timeoutMs);

    // Called on the server's loop thread with interleaved stereo float frames at 48 kHz and the
    // moment (monotonic ns) the first of them was captured; frames is null for a hole.
    using Sink = std::function<void(const float* frames, qint64 frameCount, qint64 captureNs)>;
    // Records one source in ~20 ms fragments. False when the source does not exist or refuses.
    bool record(const QString& source, Sink sink, int timeoutMs);
    // Stops every recording stream; no Sink call follows.
    void stopRecording();

    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
