#pragma once

#include "recorder/RecorderEngine.h"

namespace Platform {

// The movie's sound track copied (not encoded again) into an .m4a. Written to a hidden file
// beside the destination and linked in without replacing anything, so the destination appears
// whole or not at all.
std::optional<RemuxFailure> remuxAudioTrack(const QString& movie, const QString& destination);

} // namespace Platform
