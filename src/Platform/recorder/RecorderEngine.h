#pragma once

// The recording engines (screen and sound capture, encoders, muxers) behind one entry point, so
// they load only where they are used. Nothing here includes an engine header.
//
// Usage: `auto engine = Platform::createRecorderEngine();` then its streams, sound sources and
// audio remux. Every call may block: call them from worker threads (streams return at once).

#include "recorder/MediaStream.h"
#include "recorder/SoundSources.h"

#include <QString>
#include <memory>
#include <optional>

namespace Platform {

// Why an audio remux failed: no sound in the movie, a container that refuses the codec, or
// another failure with its technical detail.
struct RemuxFailure {
    enum class Kind { NoSound, CodecRefused, Other };
    Kind kind = Kind::Other;
    QString detail;
};

class RecorderEngine {
public:
    virtual ~RecorderEngine() = default;

    virtual std::unique_ptr<MediaStream> createStream(const StreamSpec& streamRequest, StreamEvents* events) = 0;
    // The sound server's sources, or absent when no server answers within the timeout.
    virtual std::optional<SoundSourceList> soundSources(int timeoutMs = 2000) = 0;
    // Copies the movie's sound into an .m4a at destination, which must not exist; it appears
    // whole or not at all. Blocks.
    virtual std::optional<RemuxFailure> remuxAudio(const QString& movie, const QString& destination) = 0;
    // Whether the sound server accepts a record stream on the source: the microphone permission
    // on this desktop. Blocks.
    virtual bool microphoneAccepts(const QString& source) = 0;
};

// The engine as the program gets it: its module is loaded on first use and stays for the rest of
// the process. A module that does not load makes streams fail to start, lists no sources and
// refuses remuxes, each with the loader's reason.
std::unique_ptr<RecorderEngine> createRecorderEngine();
// The engine itself, inside its module (and in tests that link it directly).
std::unique_ptr<RecorderEngine> createLocalRecorderEngine();

} // namespace Platform
