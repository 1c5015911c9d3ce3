#pragma once

// The encoders and the file of one recording: pictures converted to yuv420p BT.709 (threaded)
// and encoded as H.264, sound encoded as AAC, both written into a fragmented .mov that is
// readable up to its last fragment at any moment. The file is created exclusively.
//
// Threads: encodeVideo on the video thread, encodeAudio and writePending on the writer thread;
// the two meet only in the packet queue, which is bounded.

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

// Follows the top-level boxes of a file written front to back, and knows the last place it can
// be cut and still read to its end: after the header or after a whole fragment's media.
class TopLevelBoxes {
public:
    void follow(const unsigned char* data, qint64 size);
    void movedTo(qint64 position); // the writer seeked: boxes are followed no further
    qint64 cleanEnd() const { return cleanEnd_; }

private:
    static constexpr quint32 kMoof = 0x6d6f6f66;
    qint64 at_ = 0;
    qint64 boxEnd_ = 0;
    quint32 type_ = 0;
    unsigned char head_[16] = {};
    int headHave_ = 0;
    qint64 cleanEnd_ = 0;
    bool lost_ = false;
};

class MovieWriter {
public:
    struct Options {
        QString path;
        bool privateFile = false; // 0600 whatever the umask; else 0644 as the umask allows
        QSize size;
        int framesPerSecond = 60;
        bool sound = false;
        int sampleRate = 48000;
        QString preset = QStringLiteral("ultrafast");
        int threads = 0; // 0: as many as the machine has
    };
    explicit MovieWriter(Options options);
    ~MovieWriter(); // closes (without a trailer when close() was not called) and removes an empty file
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Creates the file and writes its header; a localised reason when it cannot.
    std::optional<QString> open();

    // Video thread. The frame is fitted into the movie's size; slot is its time in 1/fps units.
    // False when the encoder failed. Blocks while the packet queue is full.
    bool encodeVideo(QImage frame, qint64 slot);
    bool finishVideo();
    // Writer thread: interleaved stereo float frames continuing the sound track.
    bool encodeAudio(const float* frames, qint64 frameCount);
    bool finishAudio();
    // Writer thread: moves queued packets into the file. False on a write failure.
    bool writePending();
    // Writes the last fragment and the index, and closes the file. A localised reason on failure.
    std::optional<QString> close();

    bool wrotePacket() const;
    qint64 bytesWritten() const;
    // Bytes encoded or being encoded that are not in the file yet (the encoder's frames in
    // flight, the packet queue, the fragment the muxer holds). Any thread.
    qint64 outstandingBytes() const;
    // The write failed because the disk is full.
    bool diskFull() const;
    void abandon(); // stop waiting on a full queue: the stream is ending

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
