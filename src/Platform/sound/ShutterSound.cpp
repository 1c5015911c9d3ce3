#include "sound/ShutterSound.h"

#include "log/Log.h"

#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Platform {

namespace {
struct ContextDeleter {
    void operator()(ca_context* c) const { ca_context_destroy(c); }
};
using Context = std::unique_ptr<ca_context, ContextDeleter>;
} // namespace

struct ShutterSound::Worker {
    static constexpr std::chrono::seconds kKeepConnection{30};

    QByteArray file;
    std::mutex mutex;
    std::condition_variable wake;
    int pending = 0;
    bool stopping = false;
    std::thread thread;

    explicit Worker(QByteArray f) : file(std::move(f)), thread([this] { loop(); }) {}

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }

    void loop()
    {
        // Made here, on first use: connecting to the sound server may take a while.
        Context context;
        bool failed = false;
        bool toldFailure = false;
        for (;;) {
            bool idle = false;
            {
                std::unique_lock lock(mutex);
                // The connection to the sound server (and the library behind it) goes once no
                // shot has been taken for a while; the next shot makes it again.
                idle = !wake.wait_for(lock, kKeepConnection, [this] { return stopping || pending > 0; });
                if (stopping)
                    return;
                pending = 0; // a burst of shots plays one sound
            }
            if (idle) {
                context.reset();
                continue;
            }
            if (!context && !failed) {
                ca_context* raw = nullptr;
                if (const int rc = ca_context_create(&raw); rc < 0) {
                    qCWarning(Log::capture, "shutter: no sound context (%s)", ca_strerror(rc));
                    failed = true;
                    continue;
                }
                context.reset(raw);
                ca_context_change_props(raw, CA_PROP_APPLICATION_NAME, "Lumzo", nullptr);
            }
            if (!context)
                continue;
            const int rc = file.isEmpty() ? ca_context_play(context.get(), 0, CA_PROP_EVENT_ID, "screen-capture",
                                                            CA_PROP_EVENT_DESCRIPTION, "Screenshot taken", nullptr)
                                          : ca_context_play(context.get(), 0, CA_PROP_MEDIA_FILENAME, file.constData(),
                                                            CA_PROP_EVENT_DESCRIPTION, "Screenshot taken", nullptr);
            // Said once: a machine without the sound theme or a sound server stays silent.
            if (rc < 0 && !toldFailure) {
                toldFailure = true;
                qCDebug(Log::capture, "shutter: not played (%s)", ca_strerror(rc));
            }
        }
    }
};

ShutterSound::ShutterSound(QString soundFile) : worker_(std::make_unique<Worker>(soundFile.toLocal8Bit())) {}

ShutterSound::~ShutterSound() = default;

void ShutterSound::play()
{
    {
        std::lock_guard lock(worker_->mutex);
        ++worker_->pending;
    }
    worker_->wake.notify_one();
}

} // namespace Platform
