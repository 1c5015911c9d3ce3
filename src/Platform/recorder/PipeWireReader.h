#pragma once

// Reads a screencast stream that the desktop handed us as a PipeWire remote and a node id: the
// daemon's own loop thread takes each shared-memory buffer as it comes (only when the screen
// changed) and keeps the newest picture; a slot reads it once. The stream ending in any way (the
// user revoking it, the node going away, the connection failing) ends the recording.

#include "recorder/FrameSource.h"

#include <memory>

namespace Platform {

class PipeWireReader final : public FrameSource {
public:
    explicit PipeWireReader(const StreamSpec& streamRequest);
    ~PipeWireReader() override;
    PipeWireReader(const PipeWireReader&) = delete;
    PipeWireReader& operator=(const PipeWireReader&) = delete;

    // Connects, agrees on a format and waits for the first picture (a few frames' time).
    std::optional<QString> open() override;
    int framesPerSecondLimit() const override;
    Read read(qint64 nowNs, bool force) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
