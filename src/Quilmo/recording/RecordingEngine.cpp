/*
 * Supplies the desktop side of recording: a list of what can be captured, sessions that write a
 * recording, and the conversion of a movie's sound to m4a. One engine object owns the three
 * services and hands out plain pointers to them. A target chosen from the catalog becomes a
 * capture filter, and the filter becomes a recorder. The factory picks between two kinds of
 * session, depending on whether the desktop is served through portals. Failures travel through the
 * callbacks as values, so a caller handles a refused target much like a recorder that could not
 * start.
 */
#include "recording/RecordingEngine.h"

#include "recording/AudioExport.h"
#include "recording/CaptureSources.h"
#include "recording/Recorder.h"
#include "recording/ScreencastRecorder.h"
#include "screens/Screens.h"
#include "session/SessionKind.h"
#include "settings/Preferences.h"

#include <QDBusConnection>

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>

namespace Quilmo {

using QuilmoCore::RecorderError;

// The recorder is both sender and receiver of these connections, so they end with it and need no
// disconnecting. Connect before starting the recorder, or a signal sent during its start is lost.
void reportRecorder(Recorder& recorder, std::function<void(std::optional<RecorderError>)> started,
                    std::function<void(RecorderResult)> onFinish)
{
    QObject::connect(&recorder, &Recorder::captureStarted, &recorder, [started] { started(std::nullopt); });
    QObject::connect(&recorder, &Recorder::startFailed, &recorder,
                     [started](const RecorderError& error) { started(error); });
    QObject::connect(&recorder, &Recorder::finished, &recorder,
                     [onFinish = std::move(onFinish)](const RecordingResult& result) {
                         // The variant holds either a path or an error, and the result passed on
                         // has two optional fields with just one filled: {path, nothing} or
                         // {nothing, error}.
                         if (const auto* file = std::get_if<QString>(&result))
                             onFinish({*file, std::nullopt});
                         else
                             onFinish({std::nullopt, std::get<RecorderError>(result)});
                     });
}

namespace {


// A Failed error carries its own text, which is used as it is; the other kinds fall back on their
// general message.
QString reasonOf(const RecorderError& error)
{
    if (const auto* failed = std::get_if<RecorderError::Failed>(&error.kind))
        return failed->reason;
    return error.message();
}

class SourcesOfThisDesktop final : public SourceCatalog {
public:
    explicit SourcesOfThisDesktop(QObject* context) : context_(context) {}

    void load(std::function<void(Listing)> done) override
    {
        CaptureSources::load(context_, [this, done](CaptureSources::Loaded loaded) {
            if (const auto* error = std::get_if<RecorderError>(&loaded)) {
                // A failed load answers with text in place of sources and leaves the default
                // microphone of the last good load untouched.
                done(reasonOf(*error));
                return;
            }
            const auto& list = std::get<CaptureSourceList>(loaded);
            // Stored before done runs, so a callback that asks for defaultMicrophoneID() already
            // gets the value of this load.
            defaultMicrophone_ = list.defaultMicrophoneID;
            RecordingSources sources;
            for (const auto& d : list.displays)
                sources.displays.push_back({d.id, d.name, d.geometry});
            for (const auto& w : list.windows)
                sources.windows.push_back({w.id, w.name, w.size, w.displayID});
            for (const auto& m : list.microphones)
                sources.microphones.push_back({m.id, m.name});
            sources.clickRings = list.clickRings;
            done(std::move(sources));
        });
    }
    void checkTarget(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
                     std::function<void(std::optional<RecorderError>)> done) override
    {
        // The filter is built only to learn whether it can be, then thrown away; recording builds
        // its own later. The answer comes before this call returns.
        auto filter = CaptureSources::filter(target, displayID);
        if (const auto* error = std::get_if<RecorderError>(&filter)) {
            done(*error);
            return;
        }
        done(std::nullopt);
    }
    std::optional<Platform::ScreenInfo> screen(std::uint32_t displayID) override
    {
        return CaptureSources::screen(displayID);
    }
    std::optional<Platform::ScreenInfo> mainScreen() override
    {
        const auto screens = Platform::Screens::list();
        // The first screen listed counts as the main one, here and in mainDisplayID(), which
        // answers 0 when the list is empty.
        if (screens.empty())
            return std::nullopt;
        return screens.front();
    }
    std::uint32_t mainDisplayID() override
    {
        const auto screens = Platform::Screens::list();
        return screens.empty() ? 0 : screens.front().displayId;
    }
    std::optional<QString> defaultMicrophoneID() override { return defaultMicrophone_; }

private:
    QObject* context_;
    // Empty until a load has succeeded.
    std::optional<QString> defaultMicrophone_;
};

// Holds the request until start() and only then creates the recorder. Before that, or after a
// refused start, stop() does nothing and silencesOwnSounds() is false.
class RecorderOfThisDesktop final : public RecorderSession {
public:
    RecorderOfThisDesktop(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
                          const QuilmoCore::RecordingSettings& settings, const QString& output,
                          std::function<void(RecorderResult)> onFinish)
        : target_(target), displayID_(displayID), settings_(settings), output_(output), onFinish_(std::move(onFinish))
    {}

    bool silencesOwnSounds() const override { return recorder_ && recorder_->silencesOwnSounds(); }

    void start(std::function<void(std::optional<RecorderError>)> started) override
    {
        // The window may have closed since it was checked.
        auto filter = CaptureSources::filter(target_, displayID_);
        // The stream creates its file exclusively: hand back the empty name we reserved.
        if (QFileInfo(output_).size() == 0)
            QFile::remove(output_);
        // Checked only after the reserved name is given back, so a refusal leaves no empty file
        // behind. onFinish_ is not called in that case: the error goes to started alone.
        if (const auto* error = std::get_if<RecorderError>(&filter)) {
            started(*error);
            return;
        }
        recorder_ = std::make_unique<Recorder>(std::get<QuilmoCore::CaptureFilter>(filter), settings_, output_);
        // Must come before recorder_->start(), so that an answer given during that call is heard.
        reportRecorder(*recorder_, std::move(started), onFinish_);
        recorder_->start();
    }
    void stop() override
    {
        if (recorder_)
            recorder_->stop();
    }

private:
    QuilmoCore::RecordingTarget target_;
    std::uint32_t displayID_;
    QuilmoCore::RecordingSettings settings_;
    QString output_;
    std::function<void(RecorderResult)> onFinish_;
    std::unique_ptr<Recorder> recorder_;
};

// A session that cannot begin: it answers its start with the reason and leaves no file.
class RefusedRecording final : public RecorderSession {
public:
    RefusedRecording(RecorderError error, QString output) : error_(std::move(error)), output_(std::move(output)) {}
    void start(std::function<void(std::optional<RecorderError>)> started) override
    {
        // Only an empty file is removed; one that already has content stays. A missing file also
        // reports size 0, and removing it then merely fails.
        if (QFileInfo(output_).size() == 0)
            QFile::remove(output_);
        started(error_);
    }
    void stop() override {}

private:
    RecorderError error_;
    QString output_;
};

class RecordersOfThisDesktop final : public RecorderFactory {
public:
    std::unique_ptr<RecorderSession> make(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
                                          const QuilmoCore::RecordingSettings& settings, const QString& output,
                                          std::function<void(RecorderResult)> onFinish) override
    {
        if (Platform::SessionKind::portalsServe()) {
            auto filter = CaptureSources::filter(target, displayID);
            // A refusal is returned as a session, not as null, so the caller learns the reason
            // from start() as with other sessions.
            if (const auto* error = std::get_if<RecorderError>(&filter))
                return std::make_unique<RefusedRecording>(*error, output);
            return makeScreencastRecorder(std::get<QuilmoCore::CaptureFilter>(filter), settings, output,
                                          std::move(onFinish), QDBusConnection::sessionBus(),
                                          Platform::Preferences::standard());
        }
        // No filter is built here: this session makes it in start(), when the state of the target
        // is fresher.
        return std::make_unique<RecorderOfThisDesktop>(target, displayID, settings, output, std::move(onFinish));
    }
};

class ExportOfThisDesktop final : public AudioExporter {
public:
    explicit ExportOfThisDesktop(QObject* context) : context_(context) {}
    void exportM4a(const QString& movie, const QString& target,
                   std::function<void(std::optional<RecorderError>)> done) override
    {
        AudioExport::m4a(movie, target, context_, std::move(done));
    }

private:
    QObject* context_;
};

class EngineOfThisDesktop final : public RecordingEngine {
public:
    // Both services keep the address of context_, which is declared before them and so is built
    // first and destroyed last.
    EngineOfThisDesktop() : sources_(&context_), exporter_(&context_) {}
    // The engine keeps ownership of the services it returns; the pointers are valid only as long
    // as it lives.
    SourceCatalog* sources() override { return &sources_; }
    RecorderFactory* recorders() override { return &recorders_; }
    AudioExporter* exporter() override { return &exporter_; }

private:
    // Answers addressed to it are dropped once the engine is gone.
    QObject context_;
    SourcesOfThisDesktop sources_;
    RecordersOfThisDesktop recorders_;
    ExportOfThisDesktop exporter_;
};

} // namespace

std::unique_ptr<RecordingEngine> RecordingEngine::make()
{
    // This implementation has no null case, even where the session later refuses to record.
    return std::make_unique<EngineOfThisDesktop>();
}

} // namespace Quilmo
