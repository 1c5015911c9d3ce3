#pragma once

#include "capture/CaptureController.h"
#include "ocr/OCRPanel.h"
#include "ocr/OCRSession.h"
#include "ocr/ReadTextCommand.h"
#include "ocr/RecognitionEngine.h"
#include "ocr/TextRecognizer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QThreadPool;
class QTimer;

namespace Quilmo {

// Reads the text of a screen area or of an edited capture into the text panel. Recognition
// runs on a worker thread; its outcome comes back to the main thread and is shown only while
// its request is still the current one.
class OCRController : public QObject {
    Q_OBJECT
public:
    explicit OCRController(QObject* parent = nullptr);
    OCRController(std::shared_ptr<QuilmoCore::RecognitionEngine> engine, QObject* parent = nullptr);
    ~OCRController() override;

    // A throw-away recognition in the background; returns at once.
    void warmUp();
    // Selects and grabs through `capture` (the application's); without one there is nothing to read.
    void setCapture(CaptureController* capture) { capture_ = capture; }
    void extractFromScreen();
    void extract(const QImage& image);
    // Reads an image file's text for the command line with the loaded engine, on a worker
    // thread; `reply` gets the answer on the main thread. The panel is not involved.
    void readFile(const QString& path, std::function<void(const ReadTextCommand::Answer&)> reply);

    OCRPanel* panel() const { return panel_; }
    const QuilmoCore::OCRSession& session() const { return session_; }
    // How long a reading may run before the panel says the reader is being prepared.
    void setPreparingDelay(int milliseconds) { preparingDelayMs_ = milliseconds; }
    // How long the engine stays loaded after its last use.
    void setIdleReleaseDelay(int milliseconds);
    QThreadPool* workers() const { return workers_; }

private:
    using Id = QuilmoCore::OCRSession::Id;

    Id beginRequest();
    OCRPanel* showPanel();
    void finish(Id id, const QuilmoCore::OCROutcome& outcome);
    void copy(const QString& text);
    void engineUsed();

    std::shared_ptr<QuilmoCore::RecognitionEngine> engine_;
    QPointer<OCRPanel> panel_;
    QPointer<CaptureController> capture_;
    std::shared_ptr<QuilmoCore::TextRecognizer> recognizer_;
    QuilmoCore::OCRSession session_;
    QThreadPool* workers_;
    QTimer* idleRelease_;
    int preparingDelayMs_ = 3000;
};

} // namespace Quilmo
