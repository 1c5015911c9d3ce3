#pragma once

#include "recording/RecordingOptions.h"
#include "recording/RecordingServices.h"

#include <QString>
#include <optional>
#include <vector>

namespace Quilmo {

// The microphone the audio panel opens with: the stored one when it is still there; none when
// the computer's sound alone was chosen; else the sound server's default input when listed;
// else the first listed; else none.
std::optional<QString> preselectedMicrophone(const QuilmoCore::AudioOptions& validated,
                                             const std::vector<RecordingSources::Microphone>& microphones,
                                             const std::optional<QString>& defaultMicrophone);

} // namespace Quilmo
