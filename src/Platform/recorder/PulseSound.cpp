/*
 * Captures sound through a threaded main loop whose callbacks answer callers that block with a
 * timeout. connect() has to succeed first; sources() and record() then send their requests through
 * Impl::ask and sleep on a condition variable until a callback reports the outcome. Two locks are
 * in play: the loop lock guards the library's objects, while the Impl mutex guards the results
 * passed between threads. Captured audio skips the waiting path and goes from onRead straight to
 * the recording's sink on the loop thread.
 */
#include "recorder/PulseSound.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <vector>

namespace Platform {

namespace {
// Monotonic time does not jump when the wall clock is set, so capture times stay comparable. 2 s
// and 5 ns give 2'000'000'005.
qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
} // namespace

struct PulseSound::Impl {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    int generation = 0; // bumped by every callback that answers a waiter

    // One record stream and its outcome. Its address is the user data of the stream's callbacks,
    // and owner leads them back to the shared mutex and condition.
    struct Recording {
        Impl* owner = nullptr;
        pa_stream* stream = nullptr;
        Sink sink;
        bool ready = false;
        bool failed = false;
    };
    // Held by pointer so that growth of the vector does not move a Recording the callbacks point
    // to.
    std::vector<std::unique_ptr<Recording>> recordings;

    // Runs `ask` under the loop lock, then waits (without it) until `done` holds or time runs out.
    template <typename Ask, typename Done> bool ask(int timeoutMs, Ask a, Done done)
    {
        pa_threaded_mainloop_lock(loop);
        a();
        // The loop lock is released before the mutex is taken. Callbacks run with the loop lock
        // held and then take the mutex, so keeping both here would block the very answer being
        // waited for.
        pa_threaded_mainloop_unlock(loop);
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
    }
    void notify()
    {
        {
            // Changing state under the mutex keeps a wake-up from slipping in between a waiter's
            // test of its condition and its going to sleep.
            std::lock_guard lock(mutex);
            ++generation;
        }
        changed.notify_all();
    }

    static void onContextState(pa_context*, void* self) { static_cast<Impl*>(self)->notify(); }
    static void onStreamState(pa_stream* s, void* rec)
    {
        auto* r = static_cast<Recording*>(rec);
        const pa_stream_state_t state = pa_stream_get_state(s);
        {
            std::lock_guard lock(r->owner->mutex);
            r->ready = state == PA_STREAM_READY;
            r->failed = state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
        }
        r->owner->changed.notify_all();
    }
    static void onRead(pa_stream* s, size_t, void* rec)
    {
        auto* r = static_cast<Recording*>(rec);
        const void* data = nullptr;
        size_t bytes = 0;
        while (pa_stream_readable_size(s) > 0) {
            // Zero bytes means the buffer is empty and there is nothing to drop. A hole has a null
            // pointer but a size, so it goes on to the sink and is dropped like data.
            if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0)
                return;
            // Everything buffered, this chunk included, was captured `latency` ago.
            pa_usec_t latency = 0;
            int negative = 0;
            // Without timing data yet, or with a negative latency, the chunk is stamped with the
            // current time.
            if (pa_stream_get_latency(s, &latency, &negative) < 0 || negative)
                latency = 0;
            // Latency is in microseconds: 30'000 puts the capture 30'000'000 ns before now.
            const qint64 captureNs = monotonicNs() - qint64(latency) * 1000;
            // A frame is two 4-byte floats, so 7680 bytes are 960 frames, or 20 ms.
            const qint64 frames = qint64(bytes / (sizeof(float) * kChannels));
            if (r->sink)
                r->sink(static_cast<const float*>(data), frames, captureNs);
            // Dropped even without a sink: this is what advances the stream to the next chunk and
            // lets the loop end.
            pa_stream_drop(s);
        }
    }

    ~Impl()
    {
        // Stopping joins the loop thread, so it must come first and without the loop lock held.
        // After it no callback can run, and the streams and context can be released without
        // locking.
        if (loop)
            pa_threaded_mainloop_stop(loop);
        for (auto& r : recordings)
            if (r->stream) {
                pa_stream_disconnect(r->stream);
                pa_stream_unref(r->stream);
            }
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop)
            pa_threaded_mainloop_free(loop);
    }
};

PulseSound::PulseSound() : d(std::make_unique<Impl>()) {}
PulseSound::~PulseSound() = default;

bool PulseSound::connect(int timeoutMs)
{
    d->loop = pa_threaded_mainloop_new();
    if (!d->loop)
        return false;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(d->loop);
    d->context = pa_context_new(api, "Lumzo");
    if (!d->context)
        return false;
    // Set before the loop thread starts, so no state change is missed and no lock is needed yet.
    // Where a later step fails, what was created stays in Impl for its destructor to free.
    pa_context_set_state_callback(d->context, &Impl::onContextState, d.get());
    // Never start a server of our own: no server means no sound, said at once.
    if (pa_context_connect(d->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (pa_threaded_mainloop_start(d->loop) < 0)
        return false;
    pa_context* c = d->context;
    auto state = [c] {
        const pa_context_state_t s = pa_context_get_state(c);
        return s == PA_CONTEXT_READY || s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED;
    };
    // Nothing is left to ask, as the connection is already under way; this just waits. Failure
    // ends the wait as well as success, hence the second look at the state below.
    d->ask(
        timeoutMs, [] {}, state);
    pa_threaded_mainloop_lock(d->loop);
    const bool ready = pa_context_get_state(c) == PA_CONTEXT_READY;
    pa_threaded_mainloop_unlock(d->loop);
    return ready;
}

namespace {
// Filled by two independent callbacks, one flag each. Shared ownership keeps it alive for an
// answer that arrives after sources() has timed out and returned.
struct ListRequest {
    SoundSourceList list;
    bool sourcesDone = false;
    bool serverDone = false;
    std::mutex* mutex = nullptr;
    std::condition_variable* changed = nullptr;
};
} // namespace

std::optional<SoundSourceList> PulseSound::sources(int timeoutMs)
{
    if (!d->context)
        return std::nullopt;
    auto request = std::make_shared<ListRequest>();
    request->mutex = &d->mutex;
    request->changed = &d->changed;
    // The request lives on in the callbacks' user data until the loop stops with this object.
    auto* raw = new std::shared_ptr<ListRequest>(request);
    // One holder per callback, since each deletes its own when it is finished.
    auto* raw2 = new std::shared_ptr<ListRequest>(request);
    const bool answered = d->ask(
        timeoutMs,
        [&] {
            pa_operation* a = pa_context_get_source_info_list(
                d->context,
                [](pa_context*, const pa_source_info* info, int eol, void* user) {
                    auto* holder = static_cast<std::shared_ptr<ListRequest>*>(user);
                    auto& r = **holder;
                    {
                        std::lock_guard lock(*r.mutex);
                        // Called once per source, then a last time with eol nonzero, which marks
                        // the end of the list or an error. An error therefore still completes the
                        // request, with the sources received so far.
                        if (eol) {
                            r.sourcesDone = true;
                        } else if (info) {
                            r.list.sources.push_back({QString::fromUtf8(info->name),
                                                      QString::fromUtf8(info->description ? info->description : ""),
                                                      info->monitor_of_sink != PA_INVALID_INDEX});
                        }
                    }
                    if (eol) {
                        r.changed->notify_all();
                        // Last use of the request here: if the caller has already given up, this
                        // can free it.
                        delete holder;
                    }
                },
                raw);
            if (a)
                pa_operation_unref(a);
            pa_operation* b = pa_context_get_server_info(
                d->context,
                [](pa_context*, const pa_server_info* info, void* user) {
                    auto* holder = static_cast<std::shared_ptr<ListRequest>*>(user);
                    auto& r = **holder;
                    {
                        std::lock_guard lock(*r.mutex);
                        if (info) {
                            r.list.defaultSource =
                                QString::fromUtf8(info->default_source_name ? info->default_source_name : "");
                            r.list.defaultSink =
                                QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
                        }
                        r.serverDone = true;
                    }
                    r.changed->notify_all();
                    delete holder;
                },
                raw2);
            if (b)
                pa_operation_unref(b);
        },
        [&] { return request->sourcesDone && request->serverDone; });
    // A partly filled list is not returned: both answers have to arrive in time.
    if (!answered)
        return std::nullopt;
    std::lock_guard lock(d->mutex);
    return request->list;
}

QString PulseSound::defaultSinkMonitor(int timeoutMs)
{
    const auto list = sources(timeoutMs);
    if (!list || list->defaultSink.isEmpty())
        return {};
    // The sink's monitor by name: a server that maps a "default monitor" alias elsewhere (to the
    // default source, say) is not asked for one.
    const QString monitor = list->defaultSink + QStringLiteral(".monitor");
    // With a default sink named "speakers", this looks for "speakers.monitor" and also requires
    // the server to report it as a monitor.
    for (const auto& s : list->sources)
        if (s.name == monitor && s.isMonitor)
            return monitor;
    return {};
}

bool PulseSound::record(const QString& source, Sink sink, int timeoutMs)
{
    if (!d->context)
        return false;
    auto rec = std::make_unique<Impl::Recording>();
    rec->owner = d.get();
    rec->sink = std::move(sink);
    Impl::Recording* r = rec.get();
    const QByteArray name = source.toUtf8();
    bool created = false;
    d->ask(
        timeoutMs,
        [&] {
            const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
            pa_channel_map map;
            pa_channel_map_init_stereo(&map);
            r->stream = pa_stream_new(d->context, "Lumzo recording", &sampleFormat, &map);
            if (!r->stream)
                return;
            // Both callbacks are in place before the stream connects, so the first state change
            // and the first fragment reach them.
            pa_stream_set_state_callback(r->stream, &Impl::onStreamState, r);
            pa_stream_set_read_callback(r->stream, &Impl::onRead, r);
            pa_buffer_attr attr{};
            attr.maxlength = std::uint32_t(-1);
            attr.tlength = std::uint32_t(-1);
            attr.prebuf = std::uint32_t(-1);
            attr.minreq = std::uint32_t(-1);
            // The server's default fragment is about two seconds; ask for ~20 ms.
            attr.fragsize = std::uint32_t(pa_usec_to_bytes(20'000, &sampleFormat));
            // The timing flags keep the latency that onRead subtracts up to date and interpolated
            // between updates. DONT_MOVE keeps the stream on the chosen source instead of letting
            // the server shift it to another.
            const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                                 PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_DONT_MOVE);
            created = pa_stream_connect_record(r->stream, name.constData(), &attr, flags) == 0;
            if (!created)
                r->failed = true;
        },
        [&] { return r->ready || r->failed; });
    bool ok = false;
    {
        std::lock_guard lock(d->mutex);
        ok = created && r->ready && !r->failed;
    }
    // Kept after a failure too, because the stream's callbacks may still hold this pointer;
    // stopRecording() or the destructor releases the stream.
    d->recordings.push_back(std::move(rec));
    return ok;
}

void PulseSound::stopRecording()
{
    if (!d->loop)
        return;
    // Holding the loop lock means no onRead is running while the sink is cleared. The lock cannot
    // be taken on the loop thread, so a Sink must not call this.
    pa_threaded_mainloop_lock(d->loop);
    for (auto& r : d->recordings) {
        r->sink = nullptr;
        if (r->stream) {
            pa_stream_set_read_callback(r->stream, nullptr, nullptr);
            pa_stream_set_state_callback(r->stream, nullptr, nullptr);
            pa_stream_disconnect(r->stream);
            pa_stream_unref(r->stream);
            // Makes a second call, and the destructor, pass over this stream.
            r->stream = nullptr;
        }
    }
    pa_threaded_mainloop_unlock(d->loop);
}

} // namespace Platform
