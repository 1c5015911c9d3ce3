#pragma once

#include "recorder/MediaStream.h"

#include <memory>

namespace Platform {

// The stream of the real engine: a writer thread that opens everything, reports, mixes and
// encodes sound and writes the file; a capture thread on the slot grid; a video thread that
// converts and encodes; and the sound server's own loop thread.
std::unique_ptr<MediaStream> createLiveStream(const StreamSpec& streamRequest, StreamEvents* events);

} // namespace Platform
