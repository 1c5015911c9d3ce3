/*
 * Walks a fixed order of candidates and returns the first that applies; an empty result means no
 * microphone is preselected.
 */
#include "recording/AudioPreselection.h"

#include <algorithm>

namespace Quilmo {

std::optional<QString> preselectedMicrophone(const QuilmoCore::AudioOptions& validated,
                                             const std::vector<RecordingSources::Microphone>& microphones,
                                             const std::optional<QString>& defaultMicrophone)
{
    // The stored id is not looked up in the list here, so the caller must already have checked it.
    if (validated.microphoneID)
        return validated.microphoneID;
    if (validated.systemAudio)
        return std::nullopt;
    if (defaultMicrophone &&
        std::any_of(microphones.begin(), microphones.end(), [&](const auto& m) { return m.id == *defaultMicrophone; }))
        return defaultMicrophone;
    if (!microphones.empty())
        return microphones.front().id;
    return std::nullopt;
}

} // namespace Quilmo
