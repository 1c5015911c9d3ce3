/*
 * Receives screen pictures from a PipeWire stream and keeps the newest one for a capture thread
 * that polls for it. open() connects with the given descriptor, then waits for the callbacks on
 * the library's loop thread to report a format and, for a shorter time, a first picture. On that
 * thread onParamChanged records layout and size, and onProcess turns the newest buffer into the
 * QImage `latest`, which read() later moves to `last`. One mutex and one condition variable guard
 * what the two threads share. The first failure recorded is final: it ends the waits in open() and
 * comes back from later reads.
 */
#include "recorder/PipeWireReader.h"

#include "common/Texts.h"
#include "log/Log.h"
#include "recorder/StreamFrame.h"

#include <dlfcn.h>
#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace Platform {

namespace {
// Negotiating a format takes a few milliseconds on a live desktop; the first picture follows
// within a frame or two. The limits only keep a stuck daemon from holding the start forever.
constexpr auto kFormatTimeout = std::chrono::seconds(5);
constexpr auto kFirstFrameTimeout = std::chrono::seconds(2);
// Serves twice: as the upper bound of the sizes offered in formatParam and as the limit checked on
// the agreed size in onParamChanged.
constexpr int kLargestSide = 16384;

QString streamEnded()
{
    return QuilmoCore::tx("o sistema encerrou a transmissão da tela");
}

// Knows the same four formats that formatParam offers. The two lists have to change together: a
// format offered there but unknown here would be agreed on and then end the stream as unreadable.
std::optional<StreamFrame::Layout> layoutOf(spa_video_format format)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
        return StreamFrame::Layout::Bgrx;
    case SPA_VIDEO_FORMAT_BGRA:
        return StreamFrame::Layout::Bgra;
    case SPA_VIDEO_FORMAT_RGBx:
        return StreamFrame::Layout::Rgbx;
    case SPA_VIDEO_FORMAT_RGBA:
        return StreamFrame::Layout::Rgba;
    default:
        return std::nullopt;
    }
}

// The library loads its plugins once for the process and keeps them (unloading them after each
// recording would only load them again for the next). It then stays mapped too, even when this
// module closes at exit: its plugins' memory is reachable only from the library's own globals.
void initialiseOnce()
{
    static std::once_flag once;
    // RTLD_NOLOAD only finds a library that is already mapped, so this has to come after the code
    // using it is loaded; RTLD_NODELETE then marks it to stay. The result is ignored because a
    // miss merely leaves things as they were.
    std::call_once(once, [] {
        pw_init(nullptr, nullptr);
        (void)dlopen("libpipewire-0.3.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

// Rounds up, so 60000/1001 gives 60 and 1/2 gives 1 instead of 0. A zero numerator, as in a
// variable rate, or a zero denominator gives 0: no rate known.
int framesPerSecondOf(const spa_fraction& f)
{
    if (f.num == 0 || f.denom == 0)
        return 0;
    return int(std::ceil(double(f.num) / double(f.denom)));
}
} // namespace

// The callbacks receive a plain pointer to this object, so it must stay at one address for as long
// as the loop runs.
struct PipeWireReader::Impl {
    StreamSpec::PipeWire source;
    int requestedFps = 60;

    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_registry* registry = nullptr;
    pw_stream* stream = nullptr;
    // The library links these hooks into its own lists and keeps pointers to the event tables
    // below. They are members because locals of connectLocked would be gone when the first event
    // arrives.
    spa_hook coreHook{};
    spa_hook registryHook{};
    spa_hook streamHook{};
    pw_core_events coreEvents{};
    pw_registry_events registryEvents{};
    pw_stream_events streamEvents{};

    // Shared between the daemon's loop thread and the capture thread.
    std::mutex mutex;
    std::condition_variable changed;
    // Empty until a format has been agreed: open() waits for it, and pictureOf makes no picture
    // without it.
    std::optional<StreamFrame::Layout> layout;
    QSize size;
    // 0 while no rate is known, and also when the agreed format names none.
    int fpsLimit = 0;
    QImage latest; // the newest picture, not yet read
    QImage last;   // the picture read last
    // Stays true once set, even after read() has emptied `latest`.
    bool firstFrame = false;
    std::optional<QString> failure;

    // Each check allows for a connect() that stopped partway. The stream, the registry and the
    // core go in that order, the reverse of their creation, and with the loop locked, so that no
    // callback runs while they are taken down.
    ~Impl()
    {
        if (loop) {
            pw_thread_loop_lock(loop);
            if (stream)
                pw_stream_destroy(stream);
            if (registry)
                pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
            if (core)
                pw_core_disconnect(core);
            // The lock must be given up first: stopping waits for the loop thread to end, and that
            // thread needs the lock to get there. The context is destroyed once the thread is
            // gone, but before the loop it was made on.
            pw_thread_loop_unlock(loop);
            pw_thread_loop_stop(loop);
        }
        if (context)
            pw_context_destroy(context);
        if (loop)
            pw_thread_loop_destroy(loop);
    }

    // Keeps the first reason: a connection error is often followed by a state change that would
    // replace it with a vaguer one. The caller must not hold the mutex, which is not recursive.
    void fail(const QString& reason)
    {
        {
            std::lock_guard lock(mutex);
            if (!failure)
                failure = reason;
        }
        changed.notify_all();
    }

    // The formats we read (shared memory, four bytes a pixel), at any size, at most at the
    // recording's rate.
    const spa_pod* formatParam(spa_pod_builder& b) const
    {
        // The pod is built in the caller's storage, so the returned pointer is good only while
        // that array lives. `object` stays open until the last pop; `choice` is reused after each
        // inner pop.
        spa_pod_frame object{};
        spa_pod_frame choice{};
        spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
        spa_pod_builder_prop(&b, SPA_FORMAT_mediaType, 0);
        spa_pod_builder_id(&b, SPA_MEDIA_TYPE_video);
        spa_pod_builder_prop(&b, SPA_FORMAT_mediaSubtype, 0);
        spa_pod_builder_id(&b, SPA_MEDIA_SUBTYPE_raw);

        spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_format, 0);
        spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Enum, 0);
        spa_pod_builder_id(&b, SPA_VIDEO_FORMAT_BGRx); // the preferred one, first
        // An enumerated choice holds its default first and then all the alternatives, so BGRx has
        // to appear a second time here.
        for (auto f : {SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA})
            spa_pod_builder_id(&b, f);
        spa_pod_builder_pop(&b, &choice);

        // Only the default of the range: any size from 1x1 up to the largest side is accepted, and
        // 1920x1080 stands in when the request carries no valid size.
        const QSize announced = source.streamSize.isValid() ? source.streamSize : QSize(1920, 1080);
        spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_size, 0);
        spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
        spa_pod_builder_rectangle(&b, std::uint32_t(announced.width()), std::uint32_t(announced.height()));
        spa_pod_builder_rectangle(&b, 1, 1);
        spa_pod_builder_rectangle(&b, kLargestSide, kLargestSide);
        spa_pod_builder_pop(&b, &choice);

        // A variable rate: pictures come when the screen changes, at most this often.
        spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_framerate, 0);
        spa_pod_builder_fraction(&b, 0, 1);
        spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_maxFramerate, 0);
        spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
        // Default, least and most, in that order: with 60 requested, the agreed maximum lies
        // between 1 and 60.
        spa_pod_builder_fraction(&b, std::uint32_t(requestedFps), 1);
        spa_pod_builder_fraction(&b, 1, 1);
        spa_pod_builder_fraction(&b, std::uint32_t(requestedFps), 1);
        spa_pod_builder_pop(&b, &choice);
        return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
    }

    // Once the format is fixed: buffers in shared memory (never GPU buffers, which we cannot
    // read), and the producer's valid region of each.
    void acceptBuffers()
    {
        std::uint8_t storage[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
        const spa_pod* params[2];
        spa_pod_frame object{};
        spa_pod_frame choice{};

        spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_buffers, 0);
        spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
        // Default, least and most number of buffers.
        spa_pod_builder_int(&b, 8);
        spa_pod_builder_int(&b, 2);
        spa_pod_builder_int(&b, 16);
        spa_pod_builder_pop(&b, &choice);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_blocks, 0);
        // One block per buffer, because pictureOf reads the first one only.
        spa_pod_builder_int(&b, 1);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_dataType, 0);
        spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Flags, 0);
        // A mask with one bit per memory type. pictureOf checks for the same two types, so both
        // places have to agree.
        spa_pod_builder_int(&b, (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr));
        spa_pod_builder_pop(&b, &choice);
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));

        // Asks for a crop region with each buffer. It is optional: pictureOf carries on without
        // one.
        spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
        spa_pod_builder_prop(&b, SPA_PARAM_META_type, 0);
        spa_pod_builder_id(&b, SPA_META_VideoCrop);
        spa_pod_builder_prop(&b, SPA_PARAM_META_size, 0);
        spa_pod_builder_int(&b, int(sizeof(spa_meta_region)));
        params[1] = static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));

        pw_stream_update_params(stream, params, 2);
    }

    // Can run again during a stream: a new format replaces layout, size and limit, and the buffers
    // are asked for anew. A null parameter clears the format and is ignored, so the previous
    // values stay.
    void onParamChanged(std::uint32_t id, const spa_pod* param)
    {
        if (id != SPA_PARAM_Format || !param)
            return;
        std::uint32_t mediaType = 0;
        std::uint32_t mediaSubtype = 0;
        spa_video_info_raw info{};
        if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video ||
            mediaSubtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &info) < 0) {
            fail(QuilmoCore::tx("a transmissão da tela veio num formato que não dá para ler"));
            return;
        }
        const auto known = layoutOf(info.format);
        // The sizes are unsigned and are checked before they become int. Zero is refused too,
        // since no picture could be made from it.
        if (!known || info.size.width == 0 || info.size.height == 0 || info.size.width > kLargestSide ||
            info.size.height > kLargestSide) {
            fail(QuilmoCore::tx("a transmissão da tela veio num formato que não dá para ler"));
            return;
        }
        {
            std::lock_guard lock(mutex);
            layout = known;
            size = QSize(int(info.size.width), int(info.size.height));
            // At a variable rate the plain framerate is 0/1 and the limit is in max_framerate: 0/1
            // with 60/1 gives 60. The plain rate counts only when no maximum is given.
            const int most = framesPerSecondOf(info.max_framerate);
            fpsLimit = most > 0 ? most : framesPerSecondOf(info.framerate);
        }
        acceptBuffers();
        changed.notify_all();
    }

    void onProcess()
    {
        // Only the newest buffer matters; older ones go straight back.
        pw_buffer* newest = nullptr;
        // With three buffers waiting, the first two are returned unread and the third is kept, so
        // a slow moment costs pictures instead of building up a delay. Buffers that were not
        // returned would leave the producer with none to fill.
        while (pw_buffer* b = pw_stream_dequeue_buffer(stream)) {
            if (newest)
                pw_stream_queue_buffer(stream, newest);
            newest = b;
        }
        if (!newest)
            return;
        // Made before the buffer is queued back, since the producer may write into it from then
        // on. It also has to come before the lock below, because pictureOf takes the same mutex.
        QImage picture = pictureOf(newest->buffer);
        pw_stream_queue_buffer(stream, newest);
        if (picture.isNull())
            return;
        {
            std::lock_guard lock(mutex);
            // Replaces a picture that was not read yet; there is no queue.
            latest = std::move(picture);
            firstFrame = true;
        }
        changed.notify_all();
    }

    // Gives a null image for whatever cannot be shown, and onProcess then leaves the previous
    // picture in place.
    QImage pictureOf(spa_buffer* buffer)
    {
        if (!buffer || buffer->n_datas < 1)
            return {};
        const spa_data& data = buffer->datas[0];
        if ((data.type != SPA_DATA_MemFd && data.type != SPA_DATA_MemPtr) || !data.data || !data.chunk)
            return {};
        if ((data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) || data.chunk->size == 0)
            return {};
        // Copied out so that the mutex is not held while the pixels are worked on.
        std::optional<StreamFrame::Layout> frameLayout;
        QSize frameSize;
        {
            std::lock_guard lock(mutex);
            frameLayout = layout;
            frameSize = size;
        }
        if (!frameLayout)
            return {};
        // Offset and size come from the producer and are held within the mapped memory. With
        // maxsize 1000, offset 200 and chunk size 900, the view starts at 200 and has 800 bytes.
        // Limiting the offset first keeps the unsigned subtraction below from wrapping around.
        const std::uint32_t offset = std::min(data.chunk->offset, data.maxsize);
        StreamFrame::Buffer view;
        view.data = static_cast<const std::uint8_t*>(data.data) + offset;
        view.bytes = std::min<std::size_t>(data.maxsize - offset, data.chunk->size);
        view.stride = data.chunk->stride;
        view.layout = *frameLayout;
        view.size = frameSize;
        std::optional<QRect> region;
        // The region stays unset when the producer sends no crop data or an empty rectangle.
        if (auto* crop = static_cast<spa_meta_region*>(
                spa_buffer_find_meta_data(buffer, SPA_META_VideoCrop, sizeof(spa_meta_region)))) {
            if (spa_meta_region_is_valid(crop))
                region = QRect(crop->region.position.x, crop->region.position.y, int(crop->region.size.width),
                               int(crop->region.size.height));
        }
        return StreamFrame::picture(view, region, source.area);
    }

    void onStateChanged(pw_stream_state old, pw_stream_state state, const char* error)
    {
        if (state == PW_STREAM_STATE_ERROR) {
            qCWarning(Log::recording) << "screencast stream error:" << (error ? error : "");
            // The library's own text goes to the log only; the user gets the localised reason.
            fail(streamEnded());
        } else if (state == PW_STREAM_STATE_UNCONNECTED && old != PW_STREAM_STATE_UNCONNECTED) {
            fail(streamEnded());
        }
    }

    void onCoreError(std::uint32_t id, int res, const char* message)
    {
        qCWarning(Log::recording) << "screencast connection error on" << id << res << (message ? message : "");
        // An error about the connection itself (the remote closed, refused us) ends the stream;
        // one about another object is only reported.
        if (id == PW_ID_CORE)
            fail(streamEnded());
    }

    // The registry announces the removal of any object it can see; only the recorded node matters.
    void onGlobalRemoved(std::uint32_t id)
    {
        if (id == source.nodeId)
            fail(streamEnded());
    }

    std::optional<QString> connect()
    {
        initialiseOnce();
        // Each object is stored in its member as soon as it exists, so an early return leaves the
        // cleaning up to the destructor.
        loop = pw_thread_loop_new("lumzo-screencast", nullptr);
        if (!loop)
            return QuilmoCore::tx("o serviço de vídeo da sessão não respondeu");
        context = pw_context_new(pw_thread_loop_get_loop(loop), nullptr, 0);
        if (!context || pw_thread_loop_start(loop) < 0)
            return QuilmoCore::tx("o serviço de vídeo da sessão não respondeu");

        // The loop thread is running by now, so its objects may be touched only under its lock.
        // connectLocked is a separate function so that all its early returns pass through the
        // single unlock below.
        pw_thread_loop_lock(loop);
        const std::optional<QString> failed = connectLocked();
        pw_thread_loop_unlock(loop);
        return failed;
    }

    std::optional<QString> connectLocked()
    {
        // The daemon takes the descriptor it is given: it gets a duplicate of ours.
        const int fd = source.remote.duplicate();
        if (fd < 0)
            return QuilmoCore::tx("o serviço de vídeo da sessão não respondeu");
        core = pw_context_connect_fd(context, fd, nullptr, 0);
        if (!core)
            return QuilmoCore::tx("o serviço de vídeo da sessão não respondeu");
        coreEvents.version = PW_VERSION_CORE_EVENTS;
        // A lambda without captures converts to the C function pointer wanted here; `self` is the
        // `this` handed over with the listener.
        coreEvents.error = [](void* self, std::uint32_t id, int, int res, const char* message) {
            static_cast<Impl*>(self)->onCoreError(id, res, message);
        };
        // The library's listener macros cast in C style.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
        pw_core_add_listener(core, &coreHook, &coreEvents, this);
#pragma GCC diagnostic pop

        registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
        // A missing registry is tolerated: the end of the stream can still show through its state
        // or a connection error.
        if (registry) {
            registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
            registryEvents.global_remove = [](void* self, std::uint32_t id) {
                static_cast<Impl*>(self)->onGlobalRemoved(id);
            };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
            pw_registry_add_listener(registry, &registryHook, &registryEvents, this);
#pragma GCC diagnostic pop
        }

        stream = pw_stream_new(core, "lumzo-recording",
                               pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                 PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        if (!stream)
            return QuilmoCore::tx("o serviço de vídeo da sessão não respondeu");
        streamEvents.version = PW_VERSION_STREAM_EVENTS;
        streamEvents.state_changed = [](void* self, pw_stream_state old, pw_stream_state state, const char* error) {
            static_cast<Impl*>(self)->onStateChanged(old, state, error);
        };
        streamEvents.param_changed = [](void* self, std::uint32_t id, const spa_pod* param) {
            static_cast<Impl*>(self)->onParamChanged(id, param);
        };
        streamEvents.process = [](void* self) { static_cast<Impl*>(self)->onProcess(); };
        pw_stream_add_listener(stream, &streamHook, &streamEvents, this);

        std::uint8_t storage[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof storage);
        const spa_pod* params[1] = {formatParam(b)};
        // No reconnection elsewhere: when this node goes, the recording ends.
        const auto flags =
            pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_DONT_RECONNECT);
        // Success means only that the request went out. The format and the pictures come later
        // through the callbacks, which is what open() waits for.
        if (pw_stream_connect(stream, PW_DIRECTION_INPUT, source.nodeId, flags, params, 1) < 0)
            return QuilmoCore::tx("o serviço de vídeo da sessão não respondeu");
        return std::nullopt;
    }
};

PipeWireReader::PipeWireReader(const StreamSpec& streamRequest) : d(std::make_unique<Impl>())
{
    // Throws when the request holds another kind of source, so the caller has to pick this reader
    // by that kind.
    d->source = std::get<StreamSpec::PipeWire>(streamRequest.source);
    // Keeps the rate range in formatParam valid, as its maximum may not fall below 1: a request of
    // 0 becomes 1, and 500 becomes 240.
    d->requestedFps = std::clamp(streamRequest.framesPerSecond, 1, 240);
}

// Defaulted here, where Impl is complete, as the unique_ptr needs to delete it.
PipeWireReader::~PipeWireReader() = default;

std::optional<QString> PipeWireReader::open()
{
    if (!d->source.remote.valid())
        return QuilmoCore::tx("o serviço de vídeo da sessão não respondeu");
    const auto started = std::chrono::steady_clock::now();
    if (auto failed = d->connect())
        return failed;
    // The loop's own lock is already released here. Holding it during the waits would stop the
    // callbacks that are to end them.
    std::unique_lock lock(d->mutex);
    // A failure ends the wait as well, so a refused connection is reported at once and not after
    // the full timeout.
    if (!d->changed.wait_for(lock, kFormatTimeout, [&] { return d->layout || d->failure; }))
        return QuilmoCore::tx("a transmissão da tela não começou");
    if (d->failure)
        return d->failure;
    // Time zero follows the first picture, so the movie's first slot has one. A screen that
    // sends nothing yet starts all the same: its first change is its first frame.
    d->changed.wait_for(lock, kFirstFrameTimeout, [&] { return d->firstFrame || d->failure; });
    if (d->failure)
        return d->failure;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    qCInfo(Log::recording).nospace() << "screencast: " << d->size.width() << "x" << d->size.height() << " at most "
                                     << d->fpsLimit << " fps, first picture after " << ms.count() << " ms"
                                     << (d->firstFrame ? "" : " (none yet)");
    return std::nullopt;
}

int PipeWireReader::framesPerSecondLimit() const
{
    // Locked because a renegotiated format can change the limit during the stream.
    std::lock_guard lock(d->mutex);
    return d->fpsLimit;
}

// Does not wait for pictures. A new picture is given out once; after that the result is empty
// until the next arrives, unless `force` asks for the last one again.
FrameSource::Read PipeWireReader::read(qint64 nowNs, bool force)
{
    (void)nowNs;
    std::lock_guard lock(d->mutex);
    // Once the stream has ended, a forced read still gives its last picture: the movie shows it
    // up to the moment the stream went.
    if (d->failure)
        return {force ? d->last : QImage(), d->failure};
    if (!d->latest.isNull()) {
        // Kept so that a forced read can repeat it. QImage shares its pixels between copies, so
        // returning it does not duplicate them.
        d->last = std::move(d->latest);
        d->latest = QImage();
        return {d->last, std::nullopt};
    }
    // Before the first picture this gives a null image without a failure, which callers have to
    // expect.
    if (force)
        return {d->last, std::nullopt};
    return {};
}

} // namespace Platform
