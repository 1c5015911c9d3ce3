#pragma once

#include "ocr/RecognitionEngine.h"
#include "ocr/ScreenTextPreparation.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct TesseractConfig {
    QString dataPath = defaultDataPath();
    // A tesseract::PageSegMode value.
    int pageSegMode = standardPageSegMode();
    // Used instead for hard-edged text (a terminal in a core bitmap font): a terminal is one block
    // of rows, and the page layout otherwise drops whole rows of it as rules (a line of dashes in
    // "-rw-r--r--" at 6 × 12).
    int hardEdgedPageSegMode = terminalPageSegMode();
    PreparationParams preparation = ScreenTextPreparation::standard();
    // Words the engine doubts and nothing supports are left out (icons read as letters).
    bool dropDoubtfulWords = true;
    // Engine variables given to every engine as it starts (name, value).
    std::vector<std::pair<std::string, std::string>> variables;

    static QString defaultDataPath();
    static int standardPageSegMode();
    static int terminalPageSegMode();
};

// Text recognition with the installed trained data. Each run has its own engine instance; the
// last one is kept for the next run until releaseIdle() frees it.
class TesseractEngine final : public QuilmoCore::RecognitionEngine {
public:
    explicit TesseractEngine(TesseractConfig config = {});
    ~TesseractEngine() override;

    std::unique_ptr<QuilmoCore::RecognitionRun> makeRun(const QuilmoCore::OCROptions& options) override;
    std::optional<QStringList> supportedLanguages() override;

    // Frees the engine kept between runs (tens of megabytes of models) and gives the memory back.
    void releaseIdle() override;
    // Reads the trained data once so a later start finds it in the page cache.
    void preload(const QuilmoCore::OCROptions& options) const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace Platform
