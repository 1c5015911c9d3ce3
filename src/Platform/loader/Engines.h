#pragma once

#include "codes/CodeDetector.h"
#include "ocr/RecognitionEngine.h"

#include <memory>

namespace Platform::Engines {

// The text recogniser. Its module loads on the first run or language list, in the thread that
// asks; releaseIdle() unloads it again once no run is alive, taking the recogniser's libraries
// out of the process until the next reading. A module that does not load makes runs fail with
// the loader's reason.
std::shared_ptr<QuilmoCore::RecognitionEngine> recognitionEngine();

// The barcode detector. Its module loads on the first detection and stays while the detector
// lives; a module that does not load makes detect() throw CodeDetectionError.
std::shared_ptr<QuilmoCore::CodeDetector> codeDetector();

} // namespace Platform::Engines
