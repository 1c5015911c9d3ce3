/*
 * Buffers each input's sound by sample index and sums the inputs into one interleaved stream. push
 * places a chunk, readyUntil tells how far every input has delivered, and take mixes up to a given
 * sample, removes that part from the buffers and advances taken_. Samples before taken_ are final,
 * and sound that arrives for them later is dropped, so taking beyond readyUntil can lose sound.
 */
#include "recording/SoundMixer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace QuilmoCore {

SoundMixer::SoundMixer(int sampleRate, int channels, qint64 startNs, int inputs, qint64 toleranceSamples)
    : rate_(sampleRate), channels_(channels), startNs_(startNs), tolerance_(toleranceSamples),
      inputs_(std::size_t(std::max(0, inputs)))
{}

qint64 SoundMixer::sampleAt(qint64 ns) const
{
    const long double seconds = static_cast<long double>(ns - startNs_) / 1e9L;
    // The cast truncates towards zero, so half a sample is added away from zero to round to the
    // nearest: at 48000 Hz, 20000 ns is 0.96 samples and becomes 1.
    return static_cast<qint64>(seconds * rate_ + (seconds >= 0 ? 0.5L : -0.5L));
}

void SoundMixer::push(int index, qint64 captureNs, const float* frames, qint64 frameCount)
{
    if (index < 0 || std::size_t(index) >= inputs_.size() || frameCount <= 0)
        return;
    Input& in = inputs_[std::size_t(index)];
    const qint64 byClock = sampleAt(captureNs);
    if (!in.seen) {
        in.seen = true;
        in.next = byClock;
    } else if (std::llabs(byClock - in.next) > tolerance_) {
        in.next = byClock;
        ++resyncs_;
    }
    qint64 at = in.next;
    // Advanced by the full chunk before trimming, so dropped frames still count towards the
    // input's position.
    in.next += frameCount;

    // Sound from before time zero, or before what was already mixed, is dropped.
    const qint64 floor = std::max<qint64>(taken_, 0);
    if (at < floor) {
        // With taken_ at 1000, a chunk of 480 frames at 800 loses its first 200 and keeps 280 from
        // sample 1000.
        const qint64 skip = std::min(frameCount, floor - at);
        frames += skip * channels_;
        frameCount -= skip;
        at += skip;
    }
    if (frameCount <= 0)
        return;
    // An empty buffer can start anywhere, so a gap before this chunk needs no stored silence.
    if (in.buffer.empty())
        in.base = at;
    if (at < in.base) {
        // Moved back into what is buffered but not yet mixed: overwrite from there.
        const qint64 skip = in.base - at;
        // The buffer does not grow at its front, so frames before base are dropped, here the whole
        // chunk.
        if (skip >= frameCount)
            return;
        frames += skip * channels_;
        frameCount -= skip;
        at = in.base;
    }
    const std::size_t offset = std::size_t(at - in.base) * std::size_t(channels_);
    const std::size_t needed = offset + std::size_t(frameCount) * std::size_t(channels_);
    if (in.buffer.size() < needed)
        in.buffer.resize(needed, 0.0f); // a gap inside the buffer stays silent
    // Copied, not added: a chunk moved back replaces what this input had already delivered for
    // those samples.
    std::copy(frames, frames + frameCount * channels_, in.buffer.begin() + std::ptrdiff_t(offset));
}

qint64 SoundMixer::readyUntil() const
{
    qint64 until = std::numeric_limits<qint64>::max();
    for (const Input& in : inputs_) {
        // An input that has not delivered yet holds the mix back, since its first chunk may still
        // belong right after taken_.
        if (!in.seen)
            return taken_;
        until = std::min(until, in.base + qint64(in.buffer.size()) / channels_);
    }
    // Without inputs the minimum would still be the largest qint64, so taken_ is returned instead.
    return inputs_.empty() ? taken_ : std::max(until, taken_);
}

std::vector<float> SoundMixer::take(qint64 until)
{
    if (until <= taken_)
        return {};
    const qint64 count = until - taken_;
    std::vector<float> out(std::size_t(count) * std::size_t(channels_), 0.0f);
    for (Input& in : inputs_) {
        const qint64 have = qint64(in.buffer.size()) / channels_;
        const qint64 from = std::max(taken_, in.base);
        // When an input has nothing in this range, to is not above from and the zeros in out
        // remain as silence.
        const qint64 to = std::min(until, in.base + have);
        for (qint64 s = from; s < to; ++s)
            for (int c = 0; c < channels_; ++c)
                out[std::size_t((s - taken_) * channels_ + c)] += in.buffer[std::size_t((s - in.base) * channels_ + c)];
        // Drop what is mixed now.
        const qint64 consumed = std::clamp<qint64>(until - in.base, 0, have);
        in.buffer.erase(in.buffer.begin(), in.buffer.begin() + std::ptrdiff_t(consumed * channels_));
        // base moves on even past the end of the buffer: base 100 with 50 frames and until 200
        // leaves an empty buffer at 200. A buffer that starts after until keeps its base.
        in.base = std::max(in.base, until);
        if (in.buffer.empty())
            in.base = std::max(in.base, until);
    }
    // Clamped only after all inputs are added, so 0.8 and 0.7 give 1.
    for (float& v : out)
        v = std::clamp(v, -1.0f, 1.0f);
    taken_ = until;
    return out;
}

} // namespace QuilmoCore
