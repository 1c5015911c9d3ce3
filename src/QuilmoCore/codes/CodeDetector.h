#pragma once

#include "geometry/Geometry.h"

#include <QImage>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace QuilmoCore {

// One code the detector found: its text when it decoded one, and its bounding box in
// normalised image space (0..1 both ways, origin bottom-left, y up).
struct CodeDetection {
    std::optional<QString> payload;
    Rect box;
};

// The detector's own failure (not "no code"): its reason is for the log, not for the user.
struct CodeDetectionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A barcode detector over a still image, in any order it likes. Thread-safe: reads run on
// worker threads. Throws CodeDetectionError when the engine fails.
class CodeDetector {
public:
    virtual ~CodeDetector() = default;
    virtual std::vector<CodeDetection> detect(const QImage& image) const = 0;
};

} // namespace QuilmoCore
