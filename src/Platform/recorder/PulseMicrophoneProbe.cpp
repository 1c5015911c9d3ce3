/*
 * Tests whether the sound server lets this process record, by opening a real record stream and
 * discarding it without reading a sample. Everything runs on the calling thread: connect() has to
 * succeed before record(), and each drives the loop until its object is ready, has failed or the
 * deadline passes.
 */
#include "recorder/PulseMicrophoneProbe.h"

#include <QString>

#include <chrono>
#include <pulse/pulseaudio.h>

namespace Platform {

namespace {

// Applies to each wait on its own: connecting and opening the stream can together take about 8
// seconds.
constexpr auto kDeadline = std::chrono::seconds(4);

// A private main loop and context, run on the calling thread until a condition holds.
class PulseSession {
public:
    PulseSession() : loop_(pa_mainloop_new())
    {
        if (loop_)
            context_ = pa_context_new(pa_mainloop_get_api(loop_), "Lumzo");
    }
    // Users go before what they use: the stream, then its context, then the loop whose API the
    // context was built on.
    ~PulseSession()
    {
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_)
            pa_mainloop_free(loop_);
    }
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    bool connect()
    {
        if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        runUntil([this] {
            const pa_context_state_t s = pa_context_get_state(context_);
            return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
        });
        // runUntil also returns on a timeout or loop error, so the state is read again to tell
        // success apart.
        return pa_context_get_state(context_) == PA_CONTEXT_READY;
    }

    bool record(const QString& source)
    {
        const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, 48000, 1};
        stream_ = pa_stream_new(context_, "microphone check", &sampleFormat, nullptr);
        if (!stream_)
            return false;
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        // 960 mono samples of 2 bytes make 1920 bytes, and 960 / 48000 s is 20 ms.
        attr.fragsize = 960 * 2; // 20 ms: the default would hold two seconds
        attr.tlength = attr.prebuf = attr.minreq = std::uint32_t(-1);
        const QByteArray name = source.toUtf8();
        // A null device name asks the server for its default source.
        if (pa_stream_connect_record(stream_, name.isEmpty() ? nullptr : name.constData(), &attr,
                                     PA_STREAM_ADJUST_LATENCY) < 0)
            return false;
        runUntil([this] {
            const pa_stream_state_t s = pa_stream_get_state(stream_);
            return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
        });
        return pa_stream_get_state(stream_) == PA_STREAM_READY;
    }

private:
    template <typename Done> void runUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (!done() && std::chrono::steady_clock::now() < end) {
            // Each turn polls for at most 100000 µs, so the deadline is checked about ten times a
            // second even when the server stays silent.
            if (pa_mainloop_prepare(loop_, 100000) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0)
                return;
        }
    }

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
};

} // namespace

bool pulseAcceptsRecording(const QString& source)
{
    PulseSession session;
    return session.connect() && session.record(source);
}

} // namespace Platform
