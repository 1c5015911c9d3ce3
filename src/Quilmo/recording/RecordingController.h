#pragma once

#include "recording/RecordingServices.h"
#include "recording/RecordingState.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace Quilmo {

// Carries a recording from the command to the file on the Desktop: sources, panel, area,
// microphone, countdown, the recorder, the tray's stop form and the result dialog. Every step
// runs on the main thread; slow work answers through callbacks, and an answer that belongs to
// an earlier attempt is dropped.
class RecordingController : public QObject {
    Q_OBJECT
public:
    explicit RecordingController(RecordingServices services, QObject* parent = nullptr);
    ~RecordingController() override;

    const QuilmoCore::RecordingState& state() const { return state_; }
    void openPanel();
    void openAudioPanel();
    // Only while recording: asks the recorder to close the file.
    void stop();
    QWidget* panel() const { return panel_; }
    // True when a file is still being written or converted: `done` then runs once it is
    // closed, in place of the result dialog.
    bool pararParaSair(std::function<void()> done);

    // False when no recorder is at hand: the commands do nothing.
    bool available() const { return services_.sources && services_.recorders && services_.exporter; }
    // A stream is starting, running or closing, or an audio conversion runs.
    bool writesAFile() const;
    bool audioMode() const { return audioMode_; }
    bool exporting() const { return exports_ > 0; }
    // The tray icon is the stop button: its menu is off.
    bool statusItemStops() const { return trayShown_; }
    // While the computer's sound is recorded, the shutter and the beep stay silent.
    bool silencesOwnSounds() const { return recorder_ && recorder_->silencesOwnSounds(); }
    // Refreshes the elapsed time; the one-second timer calls it.
    void updateTitle();

private:
    enum class Kind { screen, audio };
    void openChoice(Kind kind);
    void listed(Kind kind, SourceCatalog::Listing listing);
    void cancel(QuilmoCore::RecordingEvent event);
    void chosen(const QuilmoCore::RecordingOptions& options);
    void chosenAudio(const QuilmoCore::AudioOptions& options);
    void prepare(const QuilmoCore::RecordingOptions& options, const RecordingSources::Display& display,
                 const std::optional<QuilmoCore::Rect>& area, const std::optional<QuilmoCore::Size>& windowSize,
                 const std::optional<Platform::ScreenInfo>& screen);
    void settleMicrophone(const QString& microphoneID, std::function<void(MicrophoneDecision)> done);
    void countdown(qint64 seconds, const QuilmoCore::RecordingTarget& target,
                   const QuilmoCore::RecordingSettings& settings, std::uint32_t displayID,
                   std::optional<Platform::ScreenInfo> screen);
    void start(const QuilmoCore::RecordingTarget& target, const QuilmoCore::RecordingSettings& settings,
               std::uint32_t displayID);
    void startAnswered(std::optional<QuilmoCore::RecorderError> error);
    void began();
    void restoreStatusItem();
    void fail(const QuilmoCore::RecorderError& error, QuilmoCore::RecordingEvent event);
    void refused();
    void finished(const RecorderResult& result);
    void audioEnding(const RecorderResult& result);
    void exported(const QString& movie, const QString& target, const QString& desktop,
                  const std::optional<QString>& note, const std::optional<QuilmoCore::RecorderError>& error);
    void show(const ResultDialog& dialog);
    void retireRecorder();
    void quitIfDone();
    // The event that moves a ready recording on from the phase it is prepared in.
    QuilmoCore::RecordingEvent readyEvent() const;
    std::optional<RecordingSources::Display> fallbackDisplay() const;
    // Guards a callback: runs it only while the controller lives and the attempt is current.
    template <typename F> auto guarded(F f);

    RecordingServices services_;
    QuilmoCore::RecordingState state_;
    QPointer<QWidget> panel_;
    bool audioMode_ = false;
    std::function<void()> aoSair_;
    std::unique_ptr<RecorderSession> recorder_;
    std::vector<std::unique_ptr<RecorderSession>> retired_;
    bool starting_ = false;      // the recorder was asked to start and has not answered
    bool finishedEarly_ = false; // it finished before the start answered
    QString output_;             // the file the starting recorder writes
    QTimer timer_;
    bool trayShown_ = false;
    int exports_ = 0;
    std::uint64_t attempt_ = 0;
    RecordingSources sources_;
};

} // namespace Quilmo
