#pragma once

#include "common/RecorderError.h"
#include "geometry/Geometry.h"
#include "geometry/ScreenGeometry.h"
#include "recording/RecordingOptions.h"
#include "recording/RecordingSettings.h"
#include "recording/RecordingTarget.h"
#include "screens/Screens.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QWidget;

namespace Quilmo {

// What can be recorded right now, as the panels show it.
struct RecordingSources {
    struct Display {
        std::uint32_t id = 0;
        QString name;
        QuilmoCore::ScreenGeometry geometry;
    };
    struct Window {
        std::uint32_t id = 0;
        QString name; // program — title
        QuilmoCore::Size size;
        std::uint32_t displayID = 0;
    };
    struct Microphone {
        QString id;
        QString name;
    };
    std::vector<Display> displays; // the main display first
    std::vector<Window> windows;
    std::vector<Microphone> microphones;
    // Whether presses can be drawn as rings: not where a client sees no input but its own (a
    // Wayland session).
    bool clickRings = true;
};

// Lists the sources and checks that a chosen target can still be captured.
class SourceCatalog {
public:
    using Listing = std::variant<RecordingSources, QString>; // the sources, or why they could not be listed
    virtual ~SourceCatalog() = default;
    virtual void load(std::function<void(Listing)> done) = 0;
    // Absent when the target can be captured now, else the failure (a window closed since).
    virtual void checkTarget(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
                             std::function<void(std::optional<QuilmoCore::RecorderError>)> done) = 0;
    virtual std::optional<Platform::ScreenInfo> screen(std::uint32_t displayID) = 0;
    virtual std::optional<Platform::ScreenInfo> mainScreen() = 0;
    virtual std::uint32_t mainDisplayID() = 0;
    // The sound server's default input, when it has one.
    virtual std::optional<QString> defaultMicrophoneID() = 0;
};

// How a recording ended: the file on success, or the recorder's error (a partial file included).
struct RecorderResult {
    std::optional<QString> file;
    std::optional<QuilmoCore::RecorderError> error;
};

// One running recording into `output`, a new empty file of ours that the recorder may replace;
// a start that fails leaves no file there. Starting answers once; `onFinish` (given at creation) answers once
// when the file is closed, which may happen before `start` has answered.
class RecorderSession {
public:
    virtual ~RecorderSession() = default;
    virtual void start(std::function<void(std::optional<QuilmoCore::RecorderError>)> started) = 0;
    virtual void stop() = 0;
    // True while it records the computer's sound: our own sounds would be in the recording.
    virtual bool silencesOwnSounds() const { return false; }
    // After a failed start: the desktop asked the user, who did not let us record the screen.
    virtual bool permissionRefused() const { return false; }
};

class RecorderFactory {
public:
    virtual ~RecorderFactory() = default;
    virtual std::unique_ptr<RecorderSession> make(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
                                                  const QuilmoCore::RecordingSettings& settings, const QString& output,
                                                  std::function<void(RecorderResult)> onFinish) = 0;
};

// Turns the carrier movie of an audio recording into an .m4a; answers once, on the main thread.
class AudioExporter {
public:
    virtual ~AudioExporter() = default;
    virtual void exportM4a(const QString& movie, const QString& target,
                           std::function<void(std::optional<QuilmoCore::RecorderError>)> done) = 0;
};

// The two option panels. Each answers once: the choice, or a cancellation.
class RecordingPanels {
public:
    virtual ~RecordingPanels() = default;
    virtual QWidget* openScreen(const QuilmoCore::RecordingOptions& options, const RecordingSources& sources,
                                std::function<void(QuilmoCore::RecordingOptions)> onRecord,
                                std::function<void()> onCancel) = 0;
    virtual QWidget* openAudio(const QuilmoCore::AudioOptions& options,
                               const std::vector<RecordingSources::Microphone>& microphones,
                               std::function<void(QuilmoCore::AudioOptions)> onRecord,
                               std::function<void()> onCancel) = 0;
};

struct ResultDialog {
    QString title;
    QString message;
    std::optional<QString> file; // offers the reveal button when present
    friend bool operator==(const ResultDialog&, const ResultDialog&) = default;
};

// The result dialog: answers true when the user asked to see the file.
class ResultDialogs {
public:
    virtual ~ResultDialogs() = default;
    virtual void show(const ResultDialog& dialog, std::function<void(bool reveal)> answered) = 0;
    virtual void reveal(const QString& file) = 0;
};

enum class MicrophoneAccess { notDetermined, denied, authorized };
enum class MicrophoneDecision { allowed, withoutMicrophone, cancel };

// Whether the sound server lets us record a source, and the question when it does not.
class MicrophoneGate {
public:
    virtual ~MicrophoneGate() = default;
    virtual void status(const QString& microphoneID, std::function<void(MicrophoneAccess)> done) = 0;
    virtual void request(const QString& microphoneID, std::function<void(bool granted)> done) = 0;
    // The "record without the microphone" question: withoutMicrophone or cancel, never allowed.
    virtual void askWithoutMicrophone(std::function<void(MicrophoneDecision)> done) = 0;
};

// The process-wide area selector; answers with nothing when cancelled.
class AreaPicker {
public:
    struct Area {
        Platform::ScreenInfo screen;
        QuilmoCore::Rect rect; // global points
    };
    virtual ~AreaPicker() = default;
    virtual void select(std::function<void(std::optional<Area>)> done) = 0;
};

class CountdownRunner {
public:
    virtual ~CountdownRunner() = default;
    virtual void run(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) = 0;
};

// The tray icon's recording form: red icon, elapsed time in the tooltip, a click stops.
class RecordingTray {
public:
    virtual ~RecordingTray() = default;
    virtual void showRecording(std::function<void()> clicked) = 0;
    virtual void setElapsed(const QString& text) = 0;
    virtual void restore() = 0;
};

// A system-wide key that exists only while held.
class StopKey {
public:
    virtual ~StopKey() = default;
    virtual void grab(std::function<void()> pressed) = 0;
    virtual void release() = 0;
};

// Tells when the session's screen locks.
class LockWatch {
public:
    virtual ~LockWatch() = default;
    virtual void watch(std::function<void()> locked) = 0;
    virtual void unwatch() = 0;
};

// Where recordings go. Every file is created exclusively: nothing is ever replaced.
class RecordingFileStore {
public:
    virtual ~RecordingFileStore() = default;
    // The Desktop folder, created when missing; empty when it cannot be made.
    virtual QString desktop() = 0;
    virtual bool canWrite(const QString& folder) = 0;
    // A new empty file under `name`, or the next free " (2)", " (3)"… name; absent on failure.
    virtual std::optional<QString> createUnique(const QString& folder, const QString& name) = 0;
    // The first of `name`, " (2)"… that does not exist, without creating it (for a writer that
    // creates its file exclusively itself); absent when none is free.
    virtual std::optional<QString> freeName(const QString& folder, const QString& name) = 0;
    // A new empty carrier movie (0600) in a private folder of the temporary directory.
    virtual std::optional<QString> createTemporaryMovie() = 0;
    // Removes the file; a private temporary folder that held it goes too.
    virtual void remove(const QString& path) = 0;
    // Moves `from` into `folder` under a free name like createUnique; where the file is now
    // (`from` itself when it could not be moved).
    virtual QString moveUnique(const QString& from, const QString& folder, const QString& name) = 0;
};

// Everything the controller reaches outside itself.
struct RecordingServices {
    std::function<bool()> screenPermission;  // true when capture is allowed (asks otherwise)
    std::function<void()> permissionRefused; // the desktop just refused capture: explain it
    std::function<QuilmoCore::RecordingOptions()> loadOptions;
    std::function<void(const QuilmoCore::RecordingOptions&)> saveOptions;
    std::function<QuilmoCore::AudioOptions()> loadAudioOptions;
    std::function<void(const QuilmoCore::AudioOptions&)> saveAudioOptions;
    std::function<QDateTime()> now;
    std::function<void()> activate;  // bring the program to the front
    std::function<void()> focusBack; // hand focus back after a result dialog
    SourceCatalog* sources = nullptr;
    RecorderFactory* recorders = nullptr;
    AudioExporter* exporter = nullptr;
    RecordingPanels* panels = nullptr;
    ResultDialogs* dialogs = nullptr;
    MicrophoneGate* microphone = nullptr;
    AreaPicker* areas = nullptr;
    CountdownRunner* countdown = nullptr;
    RecordingTray* tray = nullptr;
    StopKey* stopKey = nullptr;
    LockWatch* lock = nullptr;
    RecordingFileStore* files = nullptr;
};

} // namespace Quilmo
