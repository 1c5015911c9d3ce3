#pragma once

#include "ocr/OCRError.h"
#include "ocr/OCROptions.h"
#include "ocr/RecognitionEngine.h"
#include "ocr/RecognizedBlock.h"

#include <QImage>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace QuilmoCore {

using OCROutcome = std::variant<std::vector<RecognizedBlock>, OCRError>;

// Serves one recognition. recognize() blocks its (background) thread; cancel() may be called from
// any thread and is final: once cancelled, nothing more is read from the engine.
class TextRecognizer {
public:
    explicit TextRecognizer(std::shared_ptr<RecognitionEngine> engine);

    OCROutcome recognize(const QImage& image, const OCROptions& options);
    void cancel();

    // Never fails: an engine that cannot list its languages gives the empty list.
    QStringList supportedLanguages() const;
    // Transparent parts become white; absent when the image cannot be drawn.
    static std::optional<QImage> overWhite(const QImage& image);

private:
    std::shared_ptr<RecognitionEngine> engine_;
    std::mutex lock_; // guards request_ and cancelled_ only; never held around engine calls
    std::shared_ptr<RecognitionRun> request_;
    bool cancelled_ = false;

    bool wasCancelled();
};

} // namespace QuilmoCore
