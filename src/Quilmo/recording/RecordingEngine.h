#pragma once

#include "recording/RecordingServices.h"

#include <memory>

namespace Quilmo {

class Recorder;

// Hands a recorder's start and end to a session's callbacks (both desktops' sessions use it).
void reportRecorder(Recorder& recorder, std::function<void(std::optional<QuilmoCore::RecorderError>)> started,
                    std::function<void(RecorderResult)> onFinish);

// The engine side of recording: what can be captured, the recorder, and the audio export.
class RecordingEngine {
public:
    virtual ~RecordingEngine() = default;
    virtual SourceCatalog* sources() = 0;
    virtual RecorderFactory* recorders() = 0;
    virtual AudioExporter* exporter() = 0;

    // The desktop's engine; null when this build has none.
    static std::unique_ptr<RecordingEngine> make();
};

} // namespace Quilmo
