#include "recording/RecordingEngine.h"

namespace Quilmo {

std::unique_ptr<RecordingEngine> RecordingEngine::make()
{
    // No recorder is linked into this build yet.
    return nullptr;
}

} // namespace Quilmo
