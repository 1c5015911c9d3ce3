/*
 * Implements the recorder engine interface as a thin layer that hands each request to the capture,
 * sound, remux or probe code. It holds no state of its own: a sound query opens a connection for
 * that one call.
 */
#include "recorder/RecorderEngine.h"

#include "recorder/PulseMicrophoneProbe.h"

#include "recorder/AudioRemux.h"
#include "recorder/LiveStream.h"
#include "recorder/PulseSound.h"

extern "C" {
#include <libavutil/log.h>
}

namespace Platform {

namespace {
class FfmpegEngine : public RecorderEngine {
public:
    std::unique_ptr<MediaStream> createStream(const StreamSpec& streamRequest, StreamEvents* events) override
    {
        return createLiveStream(streamRequest, events);
    }
    std::optional<SoundSourceList> soundSources(int timeoutMs) override
    {
        // Closed again on return. Connecting and listing each get the full timeout, so 2000 ms can
        // become about 4 seconds.
        PulseSound sound;
        if (!sound.connect(timeoutMs))
            return std::nullopt;
        return sound.sources(timeoutMs);
    }
    std::optional<RemuxFailure> remuxAudio(const QString& movie, const QString& destination) override
    {
        return remuxAudioTrack(movie, destination);
    }
    bool microphoneAccepts(const QString& source) override { return pulseAcceptsRecording(source); }
};
} // namespace

// The log level is set for the whole process, not per engine.
std::unique_ptr<RecorderEngine> createLocalRecorderEngine()
{
    // The encoders' statistics and notes are not for the program's output.
    av_log_set_level(AV_LOG_ERROR);
    return std::make_unique<FfmpegEngine>();
}

} // namespace Platform
