/*
 * Supplies a recorder engine that cannot record. The factory always succeeds, so callers learn of
 * the absence only from the results: a stream reports failure once started, and the source list
 * comes back empty-handed as nullopt.
 */
#include "recorder/RecorderEngine.h"

#include "common/Texts.h"

namespace Platform {

namespace {
class UnbuiltStream : public MediaStream {
public:
    explicit UnbuiltStream(StreamEvents* events) : events_(events) {}
    // Calls back before start() returns, so the receiver must already be ready for it.
    void start() override { events_->startFailed(QuilmoCore::tx("o gravador não está disponível")); }
    void stop() override {}
    StreamStats stats() const override { return {}; }

private:
    // Not owned; must still be alive when start() runs.
    StreamEvents* events_;
};

class UnbuiltEngine : public RecorderEngine {
public:
    std::unique_ptr<MediaStream> createStream(const StreamSpec&, StreamEvents* events) override
    {
        return std::make_unique<UnbuiltStream>(events);
    }
    std::optional<SoundSourceList> soundSources(int) override { return std::nullopt; }
    std::optional<RemuxFailure> remuxAudio(const QString&, const QString&) override
    {
        return RemuxFailure{RemuxFailure::Kind::Other, QuilmoCore::tx("o gravador não está disponível")};
    }
};
} // namespace

std::unique_ptr<RecorderEngine> createRecorderEngine()
{
    return std::make_unique<UnbuiltEngine>();
}

} // namespace Platform
