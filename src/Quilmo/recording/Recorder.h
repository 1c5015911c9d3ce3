#pragma once

// Runs one recording into one movie file and reports exactly once how it ended.
//
// Usage (main thread):
//   auto* recorder = new Recorder(filter, settings, outputPath, this);
//   connect(recorder, &Recorder::captureStarted, ...);   // start() succeeded
//   connect(recorder, &Recorder::startFailed, ...);      // RecorderError::failed; no file left
//   connect(recorder, &Recorder::finished, ...);         // once, after captureStarted
//   recorder->start();  // returns at once
//   recorder->stop();   // returns at once; finished follows, within the stop watchdog
//
// Every signal is emitted on the main thread, in the order things happened in the stream (the
// engine reports from one thread, so a first packet is never seen after the end). The file is
// judged by the recording outcome rule: started and non-empty is kept, otherwise removed.
// A watchdog that fires while the file is still being closed gives a partial result (the
// movie is fragmented, so what was written reads), never a saved one. Dropping a recorder before
// its first packet leaves no file.

#include "common/RecorderError.h"
#include "recording/CaptureFilter.h"
#include "recording/RecordingSettings.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

#include "recorder/MediaStream.h"

namespace Platform {
class RecorderEngine;
} // namespace Platform

namespace Quilmo {

// Success: the movie's path; failure: why.
using RecordingResult = std::variant<QString, QuilmoCore::RecorderError>;

class Recorder : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int stopWatchdogMs = 5000;     // after stop(): judge the file even if it never closes
        int streamErrorGraceMs = 2000; // after the stream failed: give the file time to close
    };

    Recorder(QuilmoCore::CaptureFilter filter, QuilmoCore::RecordingSettings settings, QString output,
             QObject* parent = nullptr);
    // With a given engine (tests pass a fake one).
    Recorder(QuilmoCore::CaptureFilter filter, QuilmoCore::RecordingSettings settings, QString output,
             std::shared_ptr<Platform::RecorderEngine> engine, QObject* parent = nullptr);
    ~Recorder() override;

    void start();
    void stop();
    // Ends the recording on the desktop's word (the screencast was closed): like a stream that
    // stopped on its own, the file is kept and the result tells `reason`.
    void interrupt(const QString& reason);
    // Reads the pictures from a screencast stream in place of the X server; the filter still
    // places an area (display-local points) on the stream. Before start().
    void setScreencast(Platform::StreamSpec::PipeWire stream) { screencast_ = std::move(stream); }
    // Records no picture at all (a black one a second): sound only. Before start().
    void setBlankPicture() { blank_ = true; }

    const QString& output() const { return output_; }
    bool isFinished() const { return finished_; }
    bool hasStarted() const { return started_; }
    // While a recording takes the computer's sound, our own shutter and beep must stay quiet: the
    // sink's monitor cannot leave them out.
    bool silencesOwnSounds() const;
    void setTiming(Timing timing) { timing_ = timing; }
    // Display name of the X server to read; empty: $DISPLAY.
    void setDisplayName(const QByteArray& name) { displayName_ = name; }
    // The H.264 speed preset and encoder threads (0: every core), for measurements.
    void setEncoder(const QString& preset, int threads)
    {
        preset_ = preset;
        encoderThreads_ = threads;
    }
    // Slots, frames, misses and bytes so far; zeros before start.
    Platform::StreamStats stats() const;

    // The stream description for a filter and settings (root pixels of the source rectangle,
    // output size, sound sources).
    static Platform::StreamSpec streamSpec(const QuilmoCore::CaptureFilter& filter,
                                           const QuilmoCore::RecordingSettings& settings, const QString& output);
    // The same from a screencast: an area of the display becomes the part of the stream's pixels
    // it covers; a window's stream keeps the size the desktop announced for it.
    static Platform::StreamSpec streamSpec(const QuilmoCore::CaptureFilter& filter,
                                           const QuilmoCore::RecordingSettings& settings, const QString& output,
                                           Platform::StreamSpec::PipeWire stream);

signals:
    void captureStarted();
    void startFailed(const QuilmoCore::RecorderError& error);
    void finished(const Quilmo::RecordingResult& result);

private:
    class Events;
    void onCaptureRunning();
    void onStartFailed(const QString& reason);
    void onFirstPacket();
    void onStreamStopped(const QString& reason);
    void onFileClosed(const std::optional<QString>& writeError);
    void finish(const std::optional<QString>& error, bool fileStillOpen);

    QuilmoCore::CaptureFilter filter_;
    QuilmoCore::RecordingSettings settings_;
    QString output_;
    QByteArray displayName_;
    QString preset_ = QStringLiteral("ultrafast");
    int encoderThreads_ = 0;
    std::shared_ptr<Platform::RecorderEngine> engine_;
    std::optional<Platform::StreamSpec::PipeWire> screencast_;
    bool blank_ = false;
    std::unique_ptr<Events> events_;
    std::unique_ptr<Platform::MediaStream> stream_;
    Timing timing_;
    bool running_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool userStopped_ = false;
    bool fileClosed_ = false;
    std::optional<QString> streamError_;
};

} // namespace Quilmo

Q_DECLARE_METATYPE(Quilmo::RecordingResult)
