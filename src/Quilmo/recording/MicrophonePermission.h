#pragma once

#include "recording/RecordingServices.h"

#include <QString>
#include <functional>

namespace Quilmo {

// Settles the microphone before a recording that uses one: allowed at once when the sound server
// lets us record it; after asking when it has not been decided; otherwise the user chooses
// between recording without it and cancelling. `done` runs once.
void ensureMicrophone(MicrophoneGate& gate, const QString& microphoneID, std::function<void(MicrophoneDecision)> done);

} // namespace Quilmo
