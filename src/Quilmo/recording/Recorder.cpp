/*
 * Drives one engine stream and turns its reports into a single end signal. The engine calls
 * Events, which queues each report to the recorder's thread, where the handlers change plain flags
 * without locks. The end can come from the closed file or from a timer started by a stop, an
 * interruption or a stream failure; whichever reaches finish first decides, and finished_ turns
 * the others away. The streamSpec functions translate a filter and settings into what the engine
 * is asked to record.
 */
#include "recording/Recorder.h"

#include "common/Texts.h"
#include "files/RecordingFiles.h"
#include "log/Log.h"
#include "recorder/RecorderEngine.h"
#include "recording/RecordingState.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace Quilmo {

using QuilmoCore::RecorderError;

// Hands engine reports (from the engine's one reporting thread) to the recorder's thread. The
// recorder destroys the stream, and with it every engine thread, before this object goes, and Qt
// drops events still queued for a destroyed recorder.
class Recorder::Events : public Platform::StreamEvents {
public:
    explicit Events(Recorder* recorder) : recorder_(recorder) {}
    void captureRunning() override
    {
        post([](Recorder* r) { r->onCaptureRunning(); });
    }
    void startFailed(const QString& reason) override
    {
        post([reason](Recorder* r) { r->onStartFailed(reason); });
    }
    void firstPacketWritten() override
    {
        post([](Recorder* r) { r->onFirstPacket(); });
    }
    void streamStopped(const QString& reason) override
    {
        post([reason](Recorder* r) { r->onStreamStopped(reason); });
    }
    void fileClosed(const std::optional<QString>& writeError) override
    {
        post([writeError](Recorder* r) { r->onFileClosed(writeError); });
    }

private:
    // Queues the report with the recorder as context object, so handlers run on its thread in
    // posting order. None runs inside a call to stream_->start() or stop(), even if the engine
    // reports from within it.
    template <typename F> void post(F f)
    {
        Recorder* r = recorder_;
        QMetaObject::invokeMethod(
            r, [r, f] { f(r); }, Qt::QueuedConnection);
    }
    Recorder* recorder_;
};

Recorder::Recorder(QuilmoCore::CaptureFilter filter, QuilmoCore::RecordingSettings settings, QString output,
                   QObject* parent)
    : Recorder(std::move(filter), std::move(settings), std::move(output), nullptr, parent)
{}

Recorder::Recorder(QuilmoCore::CaptureFilter filter, QuilmoCore::RecordingSettings settings, QString output,
                   std::shared_ptr<Platform::RecorderEngine> engine, QObject* parent)
    : QObject(parent), filter_(std::move(filter)), settings_(std::move(settings)), output_(std::move(output)),
      engine_(std::move(engine)), events_(std::make_unique<Events>(this))
{
    // Registered so that both types can travel as arguments of queued signal connections.
    qRegisterMetaType<Quilmo::RecordingResult>();
    qRegisterMetaType<QuilmoCore::RecorderError>();
}

Recorder::~Recorder()
{
    // Stops the engine's threads; one that never wrote a packet removes its file itself.
    stream_.reset();
}

void Recorder::start()
{
    // stream_ stays set after the end, so a recorder creates one stream in its life and cannot be
    // restarted.
    if (stream_ || finished_)
        return;
    if (!engine_)
        engine_ = Platform::createRecorderEngine();
    auto streamRequest =
        screencast_ ? streamSpec(filter_, settings_, output_, *screencast_) : streamSpec(filter_, settings_, output_);
    screencast_.reset(); // the stream holds its own connection now
    // Comes after the spec is built, so the blank source replaces the filter's area or window and
    // a screencast alike, while size, rate and sound sources stay.
    if (blank_)
        streamRequest.source = Platform::StreamSpec::Blank{};
    streamRequest.displayName = displayName_;
    streamRequest.preset = preset_;
    streamRequest.encoderThreads = encoderThreads_;
    stream_ = engine_->createStream(streamRequest, events_.get());
    stream_->start();
}

// Only asks the stream to end; the result comes later from onFileClosed or the watchdog. Ignored
// before start, after the end and on a second call.
void Recorder::stop()
{
    if (!stream_ || finished_ || userStopped_)
        return;
    userStopped_ = true;
    stream_->stop();
    // With the default 5000 ms, a file still open five seconds after the stop ends as partial or
    // failed. If the file closes earlier, finish has already run and this shot does nothing.
    QTimer::singleShot(timing_.stopWatchdogMs, this, [this] { finish(std::nullopt, !fileClosed_); });
}

// userStopped_ stays false, so the outcome is not judged as an end the user wanted. Once the user
// has stopped, the call is ignored and its reason dropped.
void Recorder::interrupt(const QString& reason)
{
    if (!stream_ || finished_ || userStopped_)
        return;
    // The first reason is kept; neither this method nor onStreamStopped overwrites it.
    if (!streamError_)
        streamError_ = reason;
    stream_->stop();
    QTimer::singleShot(timing_.streamErrorGraceMs, this, [this] { finish(streamError_, !fileClosed_); });
}

Platform::StreamStats Recorder::stats() const
{
    return stream_ ? stream_->stats() : Platform::StreamStats{};
}

// Turns false before the end signal goes out, since finished_ is set first; a listener of that
// signal may already play a sound.
bool Recorder::silencesOwnSounds() const
{
    return stream_ && !finished_ && settings_.capturesAudio;
}

void Recorder::onCaptureRunning()
{
    running_ = true;
    emit captureStarted();
}

// Ends the recorder without the finished signal. With finished_ set, a later timer or file report
// returns early from finish.
void Recorder::onStartFailed(const QString& reason)
{
    if (finished_)
        return;
    // The engine leaves nothing on disk here; a file already at the path was never ours.
    finished_ = true;
    emit startFailed(RecorderError::failed(reason));
}

// started_ means that a packet was written, not merely that capture runs; finish judges the file
// by it.
void Recorder::onFirstPacket()
{
    started_ = true;
}

void Recorder::onStreamStopped(const QString& reason)
{
    qCInfo(Platform::Log::recording) << "recording stopped on its own:" << reason;
    if (!streamError_)
        streamError_ = reason;
    // The file may still close within the grace period and is then judged by the outcome rule;
    // otherwise finish treats it as still open.
    QTimer::singleShot(timing_.streamErrorGraceMs, this, [this] { finish(streamError_, !fileClosed_); });
}

void Recorder::onFileClosed(const std::optional<QString>& writeError)
{
    fileClosed_ = true;
    if (stream_) {
        // What the slot grid did, for whoever reads the log of a choppy movie.
        const Platform::StreamStats s = stream_->stats();
        qCInfo(Platform::Log::recording).nospace()
            << "recording closed: " << s.framesTaken << " frames on " << s.gridSlots << " slots at "
            << s.framesPerSecond << " fps, " << s.missedSlots << " missed, " << s.droppedFrames << " dropped";
    }
    // When both errors exist, the stream's reason is the one reported.
    finish(streamError_ ? streamError_ : writeError, false);
}

// The one place where the outcome is decided, the file kept or removed, and the end announced.
void Recorder::finish(const std::optional<QString>& error, bool fileStillOpen)
{
    if (finished_)
        return;
    // Set before the signal, so a slot that calls stop or interrupt finds the recorder already
    // ended.
    finished_ = true;

    const QFileInfo info(output_);
    const qint64 fileSize = info.exists() ? info.size() : 0;
    QuilmoCore::RecordingOutcome outcome;
    // After a timed-out stop, a started recording with 40,000 bytes on disk becomes Partial; one
    // with 0 bytes becomes Failed, and its file is removed below.
    if (fileStillOpen) {
        // The writer has not closed the file: what it holds reads up to its last fragment, but a
        // file we cannot vouch for is never reported as saved.
        const QString reason = error.value_or(QuilmoCore::tx("o arquivo não foi fechado a tempo"));
        if (started_ && fileSize > 0)
            outcome = QuilmoCore::Outcome::Partial{reason};
        else
            outcome = QuilmoCore::Outcome::Failed{reason};
    } else {
        outcome = QuilmoCore::decideOutcome(started_, fileSize, error, userStopped_);
    }

    RecordingResult result;
    if (std::holds_alternative<QuilmoCore::Outcome::Saved>(outcome)) {
        result = output_;
    } else if (const auto* partial = std::get_if<QuilmoCore::Outcome::Partial>(&outcome)) {
        result = RecorderError::partial(output_, partial->error);
    } else if (const auto* failed = std::get_if<QuilmoCore::Outcome::Failed>(&outcome)) {
        QFile::remove(output_);
        result = RecorderError::failed(failed->error);
    } else {
        QFile::remove(output_);
        result = RecorderError::empty();
    }
    emit finished(result);
}

Platform::StreamSpec Recorder::streamSpec(const QuilmoCore::CaptureFilter& filter,
                                          const QuilmoCore::RecordingSettings& settings, const QString& output)
{
    Platform::StreamSpec streamRequest;
    streamRequest.outputPath = output;
    streamRequest.privateFile = Platform::RecordingFiles::isTemporaryMovie(output);
    if (const auto* display = std::get_if<QuilmoCore::Filter::Display>(&filter)) {
        QRect root = display->rootPixels;
        if (settings.sourceRect) {
            // Display-local points to root pixels of that display.
            const auto& r = *settings.sourceRect;
            const double s = display->scale;
            // Rounded down to whole pixels: at scale 1.5 an x of 101 points gives 151.5 and
            // becomes 151. Width and height are in pixels already and are not scaled again. On a
            // display whose root x is 1920, the area then starts at 2071.
            const int left = int(std::floor(r.minX() * s));
            const int top = int(std::floor(r.minY() * s));
            const QRect local(left, top, int(settings.width), int(settings.height));
            // Clipped so that the capture does not reach into a neighbouring display or past the
            // root window.
            root = local.translated(display->rootPixels.topLeft()).intersected(display->rootPixels);
        }
        streamRequest.source = Platform::StreamSpec::RootArea{root};
    } else {
        streamRequest.source = Platform::StreamSpec::Window{std::get<QuilmoCore::Filter::Window>(filter).windowId};
    }
    streamRequest.outputSize = QSize(int(settings.width), int(settings.height));
    // Held between 1 and 60: a rate of 0 becomes 1, and 120 becomes 60.
    streamRequest.framesPerSecond = int(std::max<qint64>(1, std::min<qint64>(settings.framesPerSecond, 60)));
    streamRequest.drawPointer = settings.showsCursor;
    streamRequest.drawClicks = settings.showMouseClicks;
    streamRequest.systemSound = settings.capturesAudio;
    streamRequest.microphone = settings.microphoneID;
    return streamRequest;
}

// Starts from the plain description and replaces its source, pointer and click settings. For a
// window stream of at least 2 by 2, clearing the lowest bit makes both sides even without reaching
// zero: 1283 by 721 becomes 1282 by 720.
Platform::StreamSpec Recorder::streamSpec(const QuilmoCore::CaptureFilter& filter,
                                          const QuilmoCore::RecordingSettings& settings, const QString& output,
                                          Platform::StreamSpec::PipeWire stream)
{
    Platform::StreamSpec streamRequest = streamSpec(filter, settings, output);
    // An area left in the passed stream is dropped; only the source rectangle may set one.
    stream.area.reset();
    if (const auto* display = std::get_if<QuilmoCore::Filter::Display>(&filter)) {
        if (settings.sourceRect && display->scale > 0) {
            // Stream pixels per point: the display's own scale, unless the stream comes at
            // another size than the display's pixels.
            const double pointsWide = display->rootPixels.width() / display->scale;
            // A display 3840 pixels wide at scale 2 spans 1920 points. If its stream is 1920 wide,
            // perPoint is 1 and ratio 0.5, so a settings width of 800 covers 400 stream pixels.
            // Without a known stream size the ratio is 1.
            const double perPoint = stream.streamSize.width() > 0 && pointsWide > 0
                                        ? stream.streamSize.width() / pointsWide
                                        : display->scale;
            const double ratio = perPoint / display->scale;
            const auto& r = *settings.sourceRect;
            stream.area = QRect(int(std::floor(r.minX() * perPoint)), int(std::floor(r.minY() * perPoint)),
                                int(std::lround(double(settings.width) * ratio)),
                                int(std::lround(double(settings.height) * ratio)));
        }
    } else if (stream.streamSize.width() >= 2 && stream.streamSize.height() >= 2) {
        // The desktop chose the window: its size is known only now.
        streamRequest.outputSize = QSize(stream.streamSize.width() & ~1, stream.streamSize.height() & ~1);
    }
    streamRequest.source = std::move(stream);
    // The desktop draws the pointer into the pictures (or leaves it out); presses are not ours
    // to see there.
    streamRequest.drawPointer = false;
    streamRequest.drawClicks = false;
    return streamRequest;
}

} // namespace Quilmo
