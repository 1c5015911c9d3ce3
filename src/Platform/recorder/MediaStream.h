#pragma once

// One recording stream: screen pixels and sound captured on one clock and written as H.264 and
// AAC into a fragmented .mov, so a killed process still leaves a file readable to its last
// fragment. The engine behind it lives in this folder; nothing here includes an engine header.
//
// Usage:
//   auto stream = engine.createStream(streamRequest, &events);  // events outlive the stream
//   stream->start();  // returns at once; events->captureRunning() or events->startFailed(...)
//   ...
//   stream->stop();   // returns at once; events->fileClosed(...) once the file is complete
// Destroying the stream stops it and waits for its threads; a stream destroyed (or failed)
// before its first packet leaves no file.

#include "recorder/OwnedFd.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace Platform {

struct StreamSpec {
    struct RootArea {
        QRect rootPixels; // X root pixels to read
    };
    struct Window {
        std::uint32_t windowId = 0; // client window; read from its composite pixmap
    };
    // A screencast stream the desktop handed us: a connection to its PipeWire daemon that sees
    // only that stream's node.
    struct PipeWire {
        OwnedFd remote;
        std::uint32_t nodeId = 0;
        QSize streamSize; // as the desktop announced it; the buffers' own size wins
        // The part of the stream's pixels to keep (an area of a monitor); absent: all of it.
        std::optional<QRect> area;
    };

    QString outputPath;     // created exclusively: an existing file is never replaced
    bool privateFile = false; // mode 0600 whatever the umask (a movie only we read, as the sound's carrier)
    QByteArray displayName; // X server; empty: $DISPLAY
    // No picture to read: a black one a second (the carrier of a sound-only recording where
    // the screen is not ours to read without asking).
    struct Blank {};
    std::variant<RootArea, Window, PipeWire, Blank> source = RootArea{};
    QSize outputSize{2, 2}; // even; the source is fitted into it, keeping its aspect
    // The slot grid; a still screen takes no frame. A source with a rate of its own (a
    // screencast) lowers it to that rate.
    int framesPerSecond = 60;
    bool drawPointer = false;
    bool drawClicks = false;
    bool systemSound = false;          // the default sink's monitor
    std::optional<QString> microphone; // sound server source name
    // Below this many seconds of writing at the current rate, the stream stops as disk full.
    double diskReserveSeconds = 3;
    // The H.264 speed preset and encoder threads (0: every core). Measured: see bench/.
    QString preset = QStringLiteral("ultrafast");
    int encoderThreads = 0;
};

// Called from one engine thread, always in causal order: captureRunning or startFailed first;
// then firstPacketWritten, streamStopped and fileClosed as they happen (fileClosed last).
class StreamEvents {
public:
    virtual ~StreamEvents() = default;
    // Sources open and the file created: capture runs.
    virtual void captureRunning() = 0;
    // Nothing runs and no file is left. A localised reason.
    virtual void startFailed(const QString& reason) = 0;
    // The first media packet is in the file.
    virtual void firstPacketWritten() = 0;
    // The stream ended on its own (window closed, screencast ended, disk full, a failed write);
    // the file is being closed and fileClosed follows. A localised reason.
    virtual void streamStopped(const QString& reason) = 0;
    // The file is complete and closed (or was removed, when no packet was ever written).
    // writeError: a localised reason when finishing the file failed.
    virtual void fileClosed(const std::optional<QString>& writeError) = 0;
};

struct StreamStats {
    int framesPerSecond = 0;  // the slot grid's rate, once the source is open
    qint64 gridSlots = 0;     // grid slots elapsed
    qint64 framesTaken = 0;   // slots that produced a frame
    qint64 stillSlots = 0;    // slots skipped because nothing changed
    qint64 missedSlots = 0;   // slots skipped because the capture fell behind
    qint64 droppedFrames = 0; // frames dropped because the encoder fell behind
    qint64 audioSamples = 0;  // per channel, written
    qint64 bytesWritten = 0;
};

class MediaStream {
public:
    virtual ~MediaStream() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Safe from any thread.
    virtual StreamStats stats() const = 0;
};

} // namespace Platform
