/*
 * Carries a reading from the request to the text panel. extractFromScreen gets an area and its
 * screenshot and hands the image to extract, which opens a new request, queues the recognition on
 * the worker pool and returns. The worker posts its outcome back to the main thread, where finish
 * shows it if the session still accepts the request's id. Warm-ups and file readings share the
 * engine and the pool but leave the session and the panel alone. Workers hold their own references
 * to the engine and reach the controller through a QPointer.
 */
#include "ocr/OCRController.h"

#include "capture/AreaSelector.h"
#include "capture/CaptureController.h"
#include "capture/Permission.h"
#include "capture/Screenshot.h"
#include "common/Texts.h"
#include "loader/Engines.h"
#include "log/Log.h"
#include "ocr/OCRLayout.h"
#include "ocr/OCRPanel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QThreadPool>
#include <QTimer>

namespace Quilmo {

using QuilmoCore::OCRError;
using QuilmoCore::OCROptions;
using QuilmoCore::OCROutcome;
using QuilmoCore::RecognizedBlock;
using QuilmoCore::TextRecognizer;
using QuilmoCore::tx;

namespace {

// The models stay loaded this long after a reading, so a second reading soon after starts at
// once; after that their memory goes back to the system.
constexpr int kIdleReleaseMs = 60'000;

OCROptions optionsFor(const TextRecognizer& recognizer)
{
    // Asked anew every time: trained data may have been installed meanwhile.
    return OCROptions::standard(recognizer.supportedLanguages());
}

// Runs on the main thread, unless the controller is gone by then.
template <typename F> void onMainThread(QPointer<OCRController> controller, F f)
{
    // The application object is the context, so the call is queued to the main thread even if the
    // controller dies first. The QPointer is tested there, on the controller's own thread, and not
    // on the worker, where it could become null just after the test.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [controller, f = std::move(f)]() mutable {
            if (controller)
                f(controller.data());
        },
        Qt::QueuedConnection);
}

} // namespace

OCRController::OCRController(QObject* parent) : OCRController(Platform::Engines::recognitionEngine(), parent) {}

OCRController::OCRController(std::shared_ptr<QuilmoCore::RecognitionEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)), workers_(new QThreadPool(this)), idleRelease_(new QTimer(this))
{
    // One reading at a time does the work; a superseded one ends early on its cancel.
    workers_->setMaxThreadCount(2);
    workers_->setExpiryTimeout(10'000);
    idleRelease_->setSingleShot(true);
    idleRelease_->setInterval(kIdleReleaseMs);
    // The release is done by a worker, so the main thread does not wait for it. The task holds the
    // engine itself and needs nothing from the controller.
    connect(idleRelease_, &QTimer::timeout, this,
            [this] { workers_->start([engine = engine_] { engine->releaseIdle(); }); });
}

OCRController::~OCRController()
{
    // Cancelling comes before waiting, so that a running recognition can end early instead of
    // holding up the destructor. Outcomes already queued find their QPointer null later and are
    // dropped. The panel has no parent widget, so it is deleted here.
    if (recognizer_)
        recognizer_->cancel();
    workers_->waitForDone();
    delete panel_.data();
}

void OCRController::setIdleReleaseDelay(int milliseconds)
{
    idleRelease_->setInterval(milliseconds);
}

// Starting a running timer begins its interval again. With the default delay, uses at 0 s and 40 s
// release the engine at 100 s, not at 60 s.
void OCRController::engineUsed()
{
    idleRelease_->start();
}

void OCRController::warmUp()
{
    QPointer<OCRController> self(this);
    workers_->start(
        [self, engine = engine_] {
            // A blank image is enough to load the models and their data from disk.
            QImage blank(64, 32, QImage::Format_RGB32);
            blank.fill(Qt::black);
            TextRecognizer recognizer(engine);
            recognizer.recognize(blank, optionsFor(recognizer));
            // A warm-up counts as a use, so the loaded models are released even when no reading
            // follows.
            onMainThread(self, [](OCRController* c) { c->engineUsed(); });
        },
        QThread::LowPriority);
}

void OCRController::readFile(const QString& path, std::function<void(const ReadTextCommand::Answer&)> reply)
{
    QPointer<OCRController> self(this);
    workers_->start([self, engine = engine_, path, reply = std::move(reply)] {
        const ReadTextCommand::Answer answer = ReadTextCommand::read(path, engine);
        // When the controller is gone by now, the answer is dropped and `reply` is not called.
        onMainThread(self, [answer, reply](OCRController* c) {
            c->engineUsed();
            reply(answer);
        });
    });
}

void OCRController::extractFromScreen()
{
    if (!capture_ || !Permission::ensure())
        return;
    QPointer<OCRController> self(this);
    // The selection and the screenshot may answer after the controller or the capture is gone, so
    // each callback tests again what it is about to use. A selection that was given up arrives
    // empty and ends the request without a message.
    capture_->areaSelector().select(
        tx("Selecione uma área com texto."), [self](std::optional<AreaSelection> selection) {
            if (!self || !self->capture_ || !selection)
                return;
            self->capture_->screenshot().area(selection->screen, selection->rect, [self](ShotResult shot) {
                if (!self)
                    return;
                if (shot.denied) {
                    Permission::explain();
                } else if (shot.error) {
                    qCWarning(Platform::Log::ocr) << "area capture failed:" << shot.error->message();
                    // Opening a request makes any earlier reading stale, so its late outcome
                    // cannot replace the failure shown next.
                    self->beginRequest();
                    self->showPanel()->show(OCRPanelState::failed());
                } else if (shot.image) {
                    self->extract(*shot.image);
                }
            });
        });
}

void OCRController::extract(const QImage& image)
{
    const Id id = beginRequest();
    auto recognizer = std::make_shared<TextRecognizer>(engine_);
    // Kept so that the next request, closing the panel or the destructor can cancel it. The
    // worker's own reference keeps it alive after this one is reset.
    recognizer_ = recognizer;
    showPanel()->show(OCRPanelState::reading());

    QPointer<OCRController> self(this);
    // Nothing stops this timer when the reading ends. The id test makes it do nothing once its
    // request no longer waits.
    QTimer::singleShot(preparingDelayMs_, this, [this, id] {
        if (session_.isWaiting(id) && panel_)
            panel_->showPreparing();
    });

    workers_->start(
        [self, id, recognizer, image] {
            const OCROutcome outcome = recognizer->recognize(image, optionsFor(*recognizer));
            onMainThread(self, [id, outcome](OCRController* c) { c->finish(id, outcome); });
        },
        QThread::HighPriority);
}

// Ends the current recognition before giving out a new id. The cancelled worker still posts its
// outcome, but under its old id, which finish turns away.
OCRController::Id OCRController::beginRequest()
{
    if (recognizer_)
        recognizer_->cancel();
    recognizer_.reset();
    return session_.begin();
}

OCRPanel* OCRController::showPanel()
{
    if (!panel_) {
        panel_ = new OCRPanel;
        QPointer<OCRController> self(this);
        panel_->onCopy = [self](const QString& text) {
            if (self)
                self->copy(text);
        };
        panel_->onClose = [self] {
            if (!self)
                return;
            // The session is cancelled too, since a recognition that is just finishing may deliver
            // a result in spite of the cancel.
            self->session_.cancel();
            if (self->recognizer_)
                self->recognizer_->cancel();
        };
    }
    // OCRPanel has a show of its own that takes a state and hides the inherited one, so the base
    // class is named here to make the window visible.
    panel_->QWidget::show();
    panel_->raise();
    panel_->activateWindow();
    return panel_;
}

void OCRController::finish(Id id, const OCROutcome& outcome)
{
    // Comes before the checks because a superseded or cancelled reading has used the engine as
    // well.
    engineUsed();
    if (!panel_ || !session_.accept(id))
        return; // superseded, or the panel was closed
    if (const auto* error = std::get_if<OCRError>(&outcome)) {
        if (error->isCancelled())
            return;
        qCWarning(Platform::Log::ocr) << "recognition failed:" << error->reason;
        panel_->show(OCRPanelState::failed());
        return;
    }
    const QString text = QuilmoCore::OCRLayout::text(std::get<std::vector<RecognizedBlock>>(outcome));
    // Text of nothing but white space counts as none. Otherwise the text is shown untrimmed.
    panel_->show(text.trimmed().isEmpty() ? OCRPanelState::noText() : OCRPanelState::result(text));
}

void OCRController::copy(const QString& text)
{
    if (!session_.canCopy(text))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    bool written = false;
    if (clipboard) {
        clipboard->setText(text, QClipboard::Clipboard);
        // setText reports no failure, so the clipboard is read back and the copy counts as done
        // only if it holds the same text.
        written = clipboard->text(QClipboard::Clipboard) == text;
    }
    if (panel_)
        panel_->setStatus(written ? tx("Texto copiado.") : tx("Não foi possível extrair o texto. Tente novamente."));
}

} // namespace Quilmo
