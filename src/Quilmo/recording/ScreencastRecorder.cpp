/*
 * Records a Wayland session in one of two ways, chosen by frame rate. The picture path first opens
 * a portal session; the portal's answer arrives in a callback, which builds the recorder around
 * the granted stream and starts it, so the recorder is null until then. Its signals become the
 * caller's two answers, one for the start and one for the end, and the portal session is closed
 * before a failed start or the end is reported. The sound path skips the portal and runs the
 * recorder with a blank picture.
 */
#include "recording/ScreencastRecorder.h"

#include "common/Texts.h"
#include "log/Log.h"
#include "portal/ScreenCastSession.h"
#include "recording/Recorder.h"
#include "recording/RecordingEngine.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace Quilmo {

namespace {

using Platform::ScreenCastSession;
using QuilmoCore::RecorderError;

class ScreencastRecorder final : public RecorderSession {
public:
    ScreencastRecorder(QuilmoCore::CaptureFilter filter, const QuilmoCore::RecordingSettings& settings,
                       const QString& output, std::function<void(RecorderResult)> onFinish, QDBusConnection bus,
                       Platform::Preferences& preferences, std::shared_ptr<Platform::RecorderEngine> engine)
        : filter_(std::move(filter)), settings_(settings), output_(output), onFinish_(std::move(onFinish)),
          bus_(std::move(bus)), preferences_(preferences), engine_(std::move(engine))
    {}
    ~ScreencastRecorder() override
    {
        // The stream's threads stop before the session (and with it the desktop's stream) goes.
        recorder_.reset();
        session_.reset();
    }

    // Before the portal has granted a stream there is no recorder, and the answer is false.
    bool silencesOwnSounds() const override { return recorder_ && recorder_->silencesOwnSounds(); }
    bool permissionRefused() const override { return refused_; }

    // The outcome comes through `started`: from the portal's callback on refusal or failure,
    // otherwise from the recorder's signals. The reserved file is removed only at size 0, so one
    // that already has content stays.
    void start(std::function<void(std::optional<RecorderError>)> started) override
    {
        // The stream creates its file exclusively: hand back the empty name we reserved.
        if (QFileInfo(output_).size() == 0)
            QFile::remove(output_);
        const bool window = std::holds_alternative<QuilmoCore::Filter::Window>(filter_);
        ScreenCastSession::Request request;
        request.source = window ? ScreenCastSession::Source::Window : ScreenCastSession::Source::Monitor;
        request.drawPointer = settings_.showsCursor;
        // A screen is asked for once and remembered; a window is the user's pick each time.
        request.persist = !window;
        if (request.persist)
            request.restoreToken = preferences_.value(QLatin1String(Screencast::kRestoreTokenKey)).toString();

        session_ = std::make_unique<ScreenCastSession>(bus_);
        // A stream ended by the desktop goes through `interrupt` rather than `stop`, so the reason
        // travels with it. The session is also the context object, which drops this connection
        // when the session is destroyed.
        QObject::connect(session_.get(), &ScreenCastSession::closed, session_.get(), [this] {
            if (recorder_)
                recorder_->interrupt(QuilmoCore::tx("o sistema encerrou a transmissão da tela"));
        });
        // `request` is a local of this method, so the callback carries its own copies of the
        // persist flag and of `started`.
        session_->open(request, [this, started, persist = request.persist](ScreenCastSession::Outcome outcome) {
            using Kind = ScreenCastSession::Outcome::Kind;
            if (outcome.kind == Kind::Refused) {
                qCInfo(Platform::Log::recording) << "screencast: the desktop did not let us record the screen";
                // Set before `started` runs, so the caller can already tell a refusal from other
                // failures through permissionRefused inside that callback.
                refused_ = true;
                started(RecorderError::failed(QuilmoCore::tx("Falta liberar a Gravação de Tela")));
                return;
            }
            // An answer without a stream counts as a failure whatever its kind, which is what
            // makes the dereference in the `begin` call valid.
            if (outcome.kind == Kind::Failed || !outcome.stream) {
                started(RecorderError::failed(outcome.reason));
                return;
            }
            // A new token replaces the stored one for the next screen recording. An empty one
            // leaves the stored value alone, and a window recording neither reads nor writes it.
            if (persist && !outcome.restoreToken.isEmpty()) {
                preferences_.setValue(QLatin1String(Screencast::kRestoreTokenKey), outcome.restoreToken);
                preferences_.sync();
            }
            begin(std::move(*outcome.stream), started);
        });
    }

    void stop() override
    {
        if (recorder_)
            recorder_->stop();
    }

private:
    // The order matters: the recorder has its stream source and all three connections before it
    // starts, so an outcome reported during the start itself still reaches the caller.
    void begin(ScreenCastSession::Stream stream, const std::function<void(std::optional<RecorderError>)>& started)
    {
        Platform::StreamSpec::PipeWire source;
        source.remote = std::move(stream.remote);
        source.nodeId = stream.nodeId;
        source.streamSize = stream.size;
        recorder_ = std::make_unique<Recorder>(filter_, settings_, output_, engine_);
        recorder_->setScreencast(std::move(source));
        QObject::connect(recorder_.get(), &Recorder::captureStarted, recorder_.get(),
                         [started] { started(std::nullopt); });
        QObject::connect(recorder_.get(), &Recorder::startFailed, recorder_.get(),
                         [this, started](const RecorderError& error) {
                             // The session closes first and the callback comes last, so nothing
                             // here touches a member once the caller has been told.
                             closeSession();
                             started(error);
                         });
        // The result is read as either a path or an error, so one field of the RecorderResult is
        // filled and the other stays empty.
        QObject::connect(recorder_.get(), &Recorder::finished, recorder_.get(), [this](const RecordingResult& result) {
            closeSession();
            if (const auto* file = std::get_if<QString>(&result))
                onFinish_({*file, std::nullopt});
            else
                onFinish_({std::nullopt, std::get<RecorderError>(result)});
        });
        recorder_->start();
    }

    void closeSession()
    {
        if (session_)
            session_->close();
    }

    QuilmoCore::CaptureFilter filter_;
    QuilmoCore::RecordingSettings settings_;
    QString output_;
    std::function<void(RecorderResult)> onFinish_;
    QDBusConnection bus_;
    Platform::Preferences& preferences_;
    std::shared_ptr<Platform::RecorderEngine> engine_;
    std::unique_ptr<ScreenCastSession> session_;
    // Reads the stream that `session_` keeps open, so it is declared after it: members are
    // destroyed in reverse, the same order the destructor uses.
    std::unique_ptr<Recorder> recorder_;
    bool refused_ = false;
};

// Sound only: no picture is read, so nothing needs the desktop's permission.
class SoundOnlyRecorder final : public RecorderSession {
public:
    SoundOnlyRecorder(QuilmoCore::CaptureFilter filter, const QuilmoCore::RecordingSettings& settings,
                      const QString& output, std::function<void(RecorderResult)> onFinish,
                      std::shared_ptr<Platform::RecorderEngine> engine)
        : recorder_(std::make_unique<Recorder>(std::move(filter), settings, output, std::move(engine))),
          output_(output), onFinish_(std::move(onFinish))
    {
        // Set at construction, ahead of any start: this recorder is given no stream source, unlike
        // the one in `begin`.
        recorder_->setBlankPicture();
    }
    bool silencesOwnSounds() const override { return recorder_->silencesOwnSounds(); }
    void start(std::function<void(std::optional<RecorderError>)> started) override
    {
        if (QFileInfo(output_).size() == 0)
            QFile::remove(output_);
        // Hooked up before the recorder starts, so that an immediate failure is reported too.
        reportRecorder(*recorder_, std::move(started), onFinish_);
        recorder_->start();
    }
    void stop() override { recorder_->stop(); }

private:
    std::unique_ptr<Recorder> recorder_;
    QString output_;
    std::function<void(RecorderResult)> onFinish_;
};

} // namespace

// The frame rate picks the class: 1 gives the sound-only recorder, which needs neither bus nor
// preferences, while 30 gives the portal one.
std::unique_ptr<RecorderSession>
makeScreencastRecorder(const QuilmoCore::CaptureFilter& filter, const QuilmoCore::RecordingSettings& settings,
                       const QString& output, std::function<void(RecorderResult)> onFinish, const QDBusConnection& bus,
                       Platform::Preferences& preferences, std::shared_ptr<Platform::RecorderEngine> engine)
{
    // An audio recording's picture runs at one frame a second and nobody sees it.
    if (settings.framesPerSecond <= 1)
        return std::make_unique<SoundOnlyRecorder>(filter, settings, output, std::move(onFinish), std::move(engine));
    return std::make_unique<ScreencastRecorder>(filter, settings, output, std::move(onFinish), bus, preferences,
                                                std::move(engine));
}

} // namespace Quilmo
