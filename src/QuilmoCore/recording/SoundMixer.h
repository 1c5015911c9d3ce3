#pragma once

#include <QtGlobal>
#include <vector>

namespace QuilmoCore {

// Places the sound of several inputs (the computer's sound, a microphone) on the recording's one
// sample timeline and mixes them, with silence wherever an input had nothing. Sample 0 is the
// recording's time zero (its first frame slot).
//
// Each input keeps its own count of samples; a chunk continues where the last one ended while its
// capture time agrees with that count. When the two drift apart by more than the tolerance (a
// gap in the input, or its clock running apart from ours), the input is moved to where its
// capture time says: a gap becomes silence, an overlap is dropped.
//
// Not thread-safe: the owner locks.
class SoundMixer {
public:
    SoundMixer(int sampleRate, int channels, qint64 startNs, int inputs, qint64 toleranceSamples = 960);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    // The sample index of a moment on the clock.
    qint64 sampleAt(qint64 ns) const;

    // Interleaved float frames captured at captureNs (read time minus the input's latency).
    void push(int input, qint64 captureNs, const float* frames, qint64 frameCount);
    // How far every input has delivered: mixed output up to here is final.
    qint64 readyUntil() const;
    // Mixed interleaved frames from where the last take ended up to `until` (silence where an
    // input has nothing), clamped to [-1, 1].
    std::vector<float> take(qint64 until);
    qint64 taken() const { return taken_; }
    // How many times an input was moved to its capture time (for the statistics).
    qint64 resyncs() const { return resyncs_; }

private:
    struct Input {
        std::vector<float> buffer; // frames from `base` on
        qint64 base = 0;           // sample index of buffer[0]
        qint64 next = 0;           // where the next chunk goes by count
        bool seen = false;
    };
    int rate_;
    int channels_;
    qint64 startNs_;
    qint64 tolerance_;
    std::vector<Input> inputs_;
    qint64 taken_ = 0;
    qint64 resyncs_ = 0;
};

} // namespace QuilmoCore
