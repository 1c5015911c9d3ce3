#pragma once

#include "geometry/Geometry.h"
#include "ocr/OCROptions.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace QuilmoCore {

// What the engine saw for one text line: at most one best candidate, and the line's box in
// normalised image space (origin bottom-left, 0..1).
struct EngineObservation {
    struct Candidate {
        QString text;
        float confidence = 0; // 0..1
    };
    std::optional<Candidate> top;
    Rect box;
};

// One engine run. perform() blocks; cancel() may come from any thread at any time and makes a
// running perform() end early. Results are read only after a perform() that succeeded.
class RecognitionRun {
public:
    virtual ~RecognitionRun() = default;
    // Absent on success, otherwise the engine's description of what went wrong.
    virtual std::optional<QString> perform(const QImage& image) = 0;
    virtual void cancel() = 0;
    virtual std::vector<EngineObservation> results() const = 0;
};

// The recognition service of the platform. Thread-safe: every run is independent.
class RecognitionEngine {
public:
    virtual ~RecognitionEngine() = default;
    virtual std::unique_ptr<RecognitionRun> makeRun(const OCROptions& options) = 0;
    // Language identifiers such as "pt-BR"; absent when the engine cannot list them.
    virtual std::optional<QStringList> supportedLanguages() = 0;
    // Lets go of whatever the engine keeps between runs to start faster; the next run pays for it.
    virtual void releaseIdle() {}
};

} // namespace QuilmoCore
