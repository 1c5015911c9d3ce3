/*
 * Forwards recorder calls to the engine in the "recorder" module, opened on the first call that
 * needs it. All ModuleRecorderEngine handles reach the same static Shared state, where loaded()
 * makes one attempt per process and keeps its outcome, good or bad. Without an engine each call
 * answers in its own form: a stream that refuses to start, no source list, a remux failure, or
 * false.
 */
#include "loader/EngineModule.h"
#include "loader/modules/EngineFactories.h"
#include "log/Log.h"
#include "recorder/RecorderEngine.h"

#include <mutex>

namespace Platform {

namespace {

// Streams, sources and remuxes made by the module run its code: once loaded it stays for the
// process, so nothing it made can outlive it.
class ModuleRecorderEngine final : public RecorderEngine {
public:
    std::unique_ptr<MediaStream> createStream(const StreamSpec& streamRequest, StreamEvents* events) override
    {
        if (RecorderEngine* engine = loaded())
            return engine->createStream(streamRequest, events);
        // loaded() has released the lock by now, so error() can take it; std::mutex is not
        // recursive.
        return std::make_unique<RefusedStream>(error(), events);
    }
    std::optional<SoundSourceList> soundSources(int timeoutMs) override
    {
        RecorderEngine* engine = loaded();
        return engine ? engine->soundSources(timeoutMs) : std::nullopt;
    }
    std::optional<RemuxFailure> remuxAudio(const QString& movie, const QString& destination) override
    {
        if (RecorderEngine* engine = loaded())
            return engine->remuxAudio(movie, destination);
        return RemuxFailure{RemuxFailure::Kind::Other, error()};
    }

    bool microphoneAccepts(const QString& source) override
    {
        RecorderEngine* engine = loaded();
        return engine && engine->microphoneAccepts(source);
    }

private:
    // createStream() returns only a stream, so the reason for a failure waits here until start(),
    // which passes it to startFailed() before returning. events_ is not owned and, unless null,
    // must still be alive then.
    class RefusedStream final : public MediaStream {
    public:
        RefusedStream(QString reason, StreamEvents* events) : reason_(std::move(reason)), events_(events) {}
        void start() override
        {
            if (events_)
                events_->startFailed(reason_);
        }
        void stop() override {}
        StreamStats stats() const override { return {}; }

    private:
        QString reason_;
        StreamEvents* events_;
    };

    // Members are destroyed in reverse order, so the engine goes before the module that holds its
    // code.
    struct Shared {
        std::mutex lock;
        bool tried = false;
        std::shared_ptr<EngineModule> module;
        std::unique_ptr<RecorderEngine> engine;
        QString error;
    };
    // The one module of the process, shared by every engine handle.
    static Shared& shared()
    {
        static Shared s;
        return s;
    }

    // The raw pointer stays valid after the lock is released because nothing replaces the engine
    // once the single attempt is over.
    static RecorderEngine* loaded()
    {
        Shared& s = shared();
        const std::lock_guard guard(s.lock);
        if (!s.tried) {
            // Set before the attempt, so a failed load isn't repeated and later calls find the
            // same error.
            s.tried = true;
            s.module = EngineModule::open(QStringLiteral("recorder"), &s.error);
            if (s.module) {
                using Factory = RecorderEngine* (*)();
                if (const auto factory = reinterpret_cast<Factory>(s.module->symbol(kRecorderEngineFactory)))
                    s.engine.reset(factory());
                else
                    s.error = QStringLiteral("%1 has no recorder engine").arg(s.module->path());
            }
            if (!s.engine)
                qCWarning(Log::recording) << "the recorder could not be loaded:" << s.error;
        }
        return s.engine.get();
    }
    static QString error()
    {
        Shared& s = shared();
        const std::lock_guard guard(s.lock);
        return s.error;
    }
};

} // namespace

std::unique_ptr<RecorderEngine> createRecorderEngine()
{
    return std::make_unique<ModuleRecorderEngine>();
}

} // namespace Platform
