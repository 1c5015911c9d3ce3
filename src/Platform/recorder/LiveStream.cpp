/*
 * Runs one recording from opening its sources to closing its file. The writer thread executes
 * run(): it opens sound, picture source and file, fixes time zero, starts the capture and video
 * threads, then writes packets and mixes sound until the video is done. Pictures go from
 * captureLoop() through offer() and a one-place queue to videoLoop(); sound callbacks push into
 * mixer_, which mixSound() empties. The first stop time stored in stopNs_ ends both tracks.
 * Failures on any thread are kept by fail() and reported from the writer thread, which makes all
 * event calls.
 */
#include "recorder/LiveStream.h"

#include "common/Texts.h"
#include "recorder/FrameSource.h"
#include "recorder/MovieWriter.h"
#include "recorder/PulseSound.h"
#include "recording/FrameGrid.h"
#include "recording/SoundMixer.h"

#include <sched.h>
#include <sys/statvfs.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace Platform {

namespace {
using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC

// Time zero, slot starts and the stop moment are all read from this clock, so they can be compared
// directly.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}
Clock::time_point at(qint64 ns)
{
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
}

// The cores this process may run on (a `taskset` or a container limits them).
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    // This may be 0 when the count is unknown; the clamp in run() raises it to 1.
    return int(std::thread::hardware_concurrency());
}

constexpr int kSoundTimeoutMs = 2000;
// An input this late is mixed as silence. Sources that deliver in bursts (a pipe, a network
// source) run a few hundred milliseconds behind; mixing earlier would drop their sound.
constexpr qint64 kSoundLatenessNs = 600'000'000;
// At the stop, how long the inputs get to deliver the sound up to the stop's moment.
constexpr auto kSoundTail = std::chrono::milliseconds(400);
// The largest value, so "start >= stop" stays false while recording and min(stop, now) gives now.
constexpr qint64 kNoStop = std::numeric_limits<qint64>::max();
// Keeps a floor under the disk check even when nothing is being written and the rate is 0.
constexpr qint64 kMinimumReserveBytes = 2 * 1024 * 1024;

class LiveStream : public MediaStream {
public:
    LiveStream(const StreamSpec& streamRequest, StreamEvents* events) : streamRequest_(streamRequest), events_(events)
    {}
    // Joins before any member goes away, since the threads use them all. Events run on the writer
    // thread, so the stream must not be destroyed from inside one: the thread would be joining
    // itself.
    ~LiveStream() override
    {
        stop();
        if (writerThread_.joinable())
            writerThread_.join();
    }

    void start() override
    {
        // The thread stays joinable after it has ended, so a second start() does nothing and an
        // object records once.
        if (!writerThread_.joinable())
            writerThread_ = std::thread([this] { run(); });
    }

    // The end is the moment of this call, not the later moment at which the threads notice it.
    void stop() override { requestStop(nowNs()); }

    StreamStats stats() const override
    {
        // Each counter is atomic by itself, but they are read one after another, so the values may
        // be a moment apart.
        StreamStats s;
        s.framesPerSecond = fps_;
        s.gridSlots = slots_;
        s.framesTaken = frames_;
        s.stillSlots = still_;
        s.missedSlots = missed_;
        s.droppedFrames = dropped_;
        s.audioSamples = samples_;
        s.bytesWritten = bytes_;
        return s;
    }

private:
    // A picture with its place on the grid, or, with end set, the marker that lets videoLoop()
    // leave.
    struct QueuedFrame {
        QImage image;
        qint64 slot = 0;
        bool end = false;
    };

    void requestStop(qint64 when)
    {
        // The exchange succeeds only while no stop is set, so the first one wins. With a stop at
        // 5.0 s and a failure at 5.2 s, the recording still ends at 5.0 s.
        qint64 expected = kNoStop;
        stopNs_.compare_exchange_strong(expected, when);
        wake_.notify_all();
        framesReady_.notify_all();
    }
    bool stopping() const { return stopNs_.load() != kNoStop; }

    // Callable from any of the stream's threads: it keeps the first reason and asks for the stop,
    // and leaves telling the listener to reportFailure().
    void fail(const QString& reason)
    {
        {
            std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = reason;
        }
        requestStop(nowNs());
    }

    std::optional<QString> openSound()
    {
        if (!streamRequest_.systemSound && !streamRequest_.microphone)
            return std::nullopt; // a silent recording never reaches the sound server
        sound_ = std::make_unique<PulseSound>();
        if (!sound_->connect(kSoundTimeoutMs))
            return QuilmoCore::tx("o servidor de som não respondeu");
        const auto list = sound_->sources(kSoundTimeoutMs);
        if (!list)
            return QuilmoCore::tx("o servidor de som não respondeu");
        if (streamRequest_.microphone) {
            // Monitors are left out, so the name of an output's monitor does not pass as a
            // microphone.
            const bool present = std::any_of(list->sources.begin(), list->sources.end(), [&](const SoundSource& s) {
                return !s.isMonitor && s.name == *streamRequest_.microphone;
            });
            if (!present)
                return QuilmoCore::tx("o microfone não está disponível");
        }
        if (streamRequest_.systemSound) {
            monitor_ = sound_->defaultSinkMonitor(kSoundTimeoutMs);
            if (monitor_.isEmpty())
                return QuilmoCore::tx("o servidor de som não respondeu");
        }
        return std::nullopt;
    }

    // Needs mixer_ to exist, because callbacks may push as soon as recording begins.
    std::optional<QString> startSound()
    {
        if (!sound_)
            return std::nullopt;
        // Numbers follow the inputs requested: system sound is 0 and the microphone 1, or the
        // microphone is 0 when alone. This matches the count from soundInputs() that the mixer was
        // built with.
        int input = 0;
        auto sinkFor = [this](int index) {
            return [this, index](const float* frames, qint64 count, qint64 captureNs) {
                // The writer thread takes from the same mixer, so pushes are locked; a call
                // without frames adds nothing.
                std::lock_guard lock(mixerMutex_);
                if (frames)
                    mixer_->push(index, captureNs, frames, count);
            };
        };
        if (streamRequest_.systemSound && !sound_->record(monitor_, sinkFor(input++), kSoundTimeoutMs))
            return QuilmoCore::tx("o servidor de som não respondeu");
        if (streamRequest_.microphone && !sound_->record(*streamRequest_.microphone, sinkFor(input++), kSoundTimeoutMs))
            return QuilmoCore::tx("o microfone não está disponível");
        return std::nullopt;
    }

    int soundInputs() const { return (streamRequest_.systemSound ? 1 : 0) + (streamRequest_.microphone ? 1 : 0); }

    void run()
    {
        // On each failure below, what is open is released before startFailed(), so the listener
        // hears of it with the devices and file already let go.
        if (auto failure = openSound()) {
            sound_.reset();
            events_->startFailed(*failure);
            return;
        }
        screen_ = makeFrameSource(streamRequest_);
        if (auto failure = screen_->open()) {
            screen_.reset();
            sound_.reset();
            events_->startFailed(*failure);
            return;
        }
        // A source with a rate of its own (a screencast) sets the grid: finer slots would only
        // stay empty.
        int fps = std::max(1, streamRequest_.framesPerSecond);
        // A request for 60 with a limit of 30 gives 30; a limit of 0 leaves 60.
        if (const int limit = screen_->framesPerSecondLimit(); limit > 0)
            fps = std::min(fps, limit);
        fps_ = fps;
        MovieWriter::Options options;
        options.path = streamRequest_.outputPath;
        options.privateFile = streamRequest_.privateFile;
        options.size = streamRequest_.outputSize;
        options.framesPerSecond = fps;
        options.sound = soundInputs() > 0;
        options.sampleRate = PulseSound::kRate;
        options.preset = streamRequest_.preset;
        // Past eight threads the encoder gains little at these sizes, and each holds frames in
        // flight: memory and the data that a stop still has to write.
        options.threads =
            streamRequest_.encoderThreads > 0 ? streamRequest_.encoderThreads : std::clamp(usableCores(), 1, 8);
        writer_ = std::make_unique<MovieWriter>(options);
        if (auto failure = writer_->open()) {
            writer_.reset();
            sound_.reset();
            events_->startFailed(*failure);
            return;
        }
        // Time zero is now: the first slot, and sample 0 of the sound.
        const qint64 t0 = nowNs();
        // Grid and mixer share t0, which is what keeps picture and sound aligned. It is read after
        // the opens, so the seconds they may block are not part of the recording.
        grid_ = std::make_unique<QuilmoCore::FrameGrid>(fps, t0);
        mixer_ = std::make_unique<QuilmoCore::SoundMixer>(PulseSound::kRate, PulseSound::kChannels, t0, soundInputs());
        if (auto failure = startSound()) {
            sound_.reset();
            writer_.reset(); // no packet yet: the file goes with it
            events_->startFailed(*failure);
            return;
        }
        events_->captureRunning();

        std::thread capture([this] { captureLoop(); });
        std::thread video([this] { videoLoop(); });
        writeLoop();
        writer_->abandon();
        // finish() destroys the source and the writer that these two threads use, so both must
        // have ended first.
        capture.join();
        video.join();
        finish();
    }

    void captureLoop()
    {
        qint64 slot = 0;
        qint64 lastFrameSlot = -1;
        const int fps = grid_->framesPerSecond();
        for (;;) {
            const qint64 start = grid_->slotStartNs(slot);
            if (start >= stopNs_.load())
                break;
            {
                std::unique_lock lock(mutex_);
                // Sleeps to the slot's start. The condition ignores other notifications and ends
                // the wait early only for a stop at or before this slot.
                wake_.wait_until(lock, at(start), [&] { return stopNs_.load() <= start; });
            }
            if (start >= stopNs_.load())
                break;
            // A still screen still gives a frame a second, so fragments keep closing.
            const bool keepAlive = lastFrameSlot < 0 || slot - lastFrameSlot >= fps;
            // At 30 frames a second with the last picture in slot 90, slot 120 forces one. The
            // very first read is forced too, so the movie opens with a picture.
            auto read = screen_->read(nowNs(), keepAlive);
            if (read.failure) {
                // Any image that came with the failure is not used here; the forced read after the
                // loop asks for the last picture again.
                fail(*read.failure);
                break;
            }
            if (read.image.isNull()) {
                ++still_;
            } else {
                lastFrameSlot = slot;
                ++frames_;
                offer({std::move(read.image), slot, false});
            }
            // A read that overran its slot is not made up for: the loop goes on at the slot
            // after() names and counts those passed over.
            const auto next = grid_->after(slot, nowNs());
            missed_ += next.missed;
            slot = next.slot;
            slots_ = slot;
        }
        // The movie ends at the stop: its last picture lasts until then.
        const qint64 stopAt = std::min(stopNs_.load(), nowNs());
        // One past the slot that holds the stop. A stop in slot 149 gives 150, so the closing
        // picture belongs in slot 149; if the last one was taken in slot 120, it is read again for
        // 149.
        qint64 endSlot = std::max<qint64>(grid_->slotAt(stopAt) + 1, 1);
        if (lastFrameSlot >= 0 && lastFrameSlot < endSlot - 1) {
            auto read = screen_->read(nowNs(), true);
            if (!read.image.isNull())
                offer({std::move(read.image), endSlot - 1, false}, true);
        }
        if (lastFrameSlot < 0)
            endSlot = 0;
        // Offered on every way out of the loop, because videoLoop() waits without a timeout until
        // it sees this marker.
        offer({{}, endSlot, true}, true);
    }

    // Hands a frame to the video thread. One waits there at most: a frame that finds the place
    // taken is dropped (the grab's shared memory is not to be held by a queue).
    void offer(QueuedFrame frame, bool wait = false)
    {
        std::unique_lock lock(framesMutex_);
        // Used for the closing picture and the end marker, which should not be lost to a busy
        // encoder. A failed encoder also ends the wait.
        if (wait)
            frameTaken_.wait(lock, [&] { return frames_q_.empty() || videoGone_; });
        // The end marker is queued even when the place is taken, since dropping it would leave the
        // video thread waiting.
        if (!frames_q_.empty() && !frame.end) {
            ++dropped_;
            return;
        }
        frames_q_.push_back(std::move(frame));
        framesReady_.notify_all();
    }

    void videoLoop()
    {
        for (;;) {
            QueuedFrame frame;
            {
                std::unique_lock lock(framesMutex_);
                framesReady_.wait(lock, [&] { return !frames_q_.empty(); });
                frame = std::move(frames_q_.front());
                frames_q_.pop_front();
            }
            // Announced before encoding starts, so one picture can wait while another is being
            // encoded.
            frameTaken_.notify_all();
            if (frame.end)
                break;
            bool gone = false;
            {
                std::lock_guard lock(framesMutex_);
                gone = videoGone_;
            }
            // After an encoder failure, pictures are still taken and thrown away until the end
            // marker arrives.
            if (gone)
                continue;
            if (!writer_->encodeVideo(std::move(frame.image), frame.slot)) {
                fail(QuilmoCore::tx("o codificador de vídeo falhou"));
                // Keep taking frames so the capture thread never waits on us.
                std::lock_guard lock(framesMutex_);
                videoGone_ = true;
            }
        }
        if (!videoGone_ && !writer_->finishVideo())
            fail(QuilmoCore::tx("o codificador de vídeo falhou"));
        // Set last, after the encoder has been flushed, because it allows writeLoop() to return;
        // the notification cuts its sleep short.
        videoDone_ = true;
        wake_.notify_all();
    }

    // Takes the mix up to sample number until, counted from time zero, and encodes it. Runs on the
    // writer thread.
    void mixSound(qint64 until)
    {
        if (!mixer_ || soundInputs() == 0)
            return;
        std::vector<float> mixed;
        {
            // Held just for the take: encoding under this lock would hold up the sound callbacks.
            std::lock_guard lock(mixerMutex_);
            mixed = mixer_->take(until);
        }
        if (mixed.empty())
            return;
        // The mix is interleaved, so with two channels 2048 floats are 1024 samples.
        samples_ += qint64(mixed.size()) / PulseSound::kChannels;
        if (!writer_->encodeAudio(mixed.data(), qint64(mixed.size()) / PulseSound::kChannels))
            fail(QuilmoCore::tx("o codificador de som falhou"));
    }

    // Stops the stream while there is still room to finish the file. The caller keeps both values
    // between calls, and the check runs at most once a second.
    void checkDisk(qint64& lastBytes, qint64& lastCheckNs)
    {
        const qint64 now = nowNs();
        if (now - lastCheckNs < 1'000'000'000)
            return;
        const qint64 written = writer_->bytesWritten();
        const double seconds = double(now - lastCheckNs) / 1e9;
        // Averaged since the last check: 5,000,000 bytes in 1.25 s are 4,000,000 a second. With a
        // reserve of 3 seconds that asks for 12,000,000 bytes, plus the outstanding bytes and the
        // fixed minimum.
        const double rate = double(written - lastBytes) / seconds;
        lastBytes = written;
        lastCheckNs = now;
        struct statvfs fs {};
        const QByteArray folder = QFile::encodeName(QFileInfo(streamRequest_.outputPath).absolutePath());
        // Without an answer the check is skipped; a disk that really is full still shows up as a
        // failed write.
        if (statvfs(folder.constData(), &fs) != 0)
            return;
        const double available = double(fs.f_bavail) * double(fs.f_frsize);
        // Room for a few seconds at the current rate, and for the fragment the muxer still holds.
        const double reserve = double(writer_->outstandingBytes()) + rate * streamRequest_.diskReserveSeconds +
                               double(kMinimumReserveBytes);
        if (available < reserve)
            fail(QuilmoCore::tx("o disco ficou cheio"));
    }

    void reportFailure()
    {
        std::optional<QString> failure;
        {
            // Released before the callback, so the listener's code does not run under the lock.
            std::lock_guard lock(mutex_);
            failure = failure_;
        }
        if (failure && !failureReported_) {
            failureReported_ = true;
            events_->streamStopped(*failure);
        }
    }

    // Lasts until the video thread is done rather than until the stop, because packets keep coming
    // while the encoder empties.
    void writeLoop()
    {
        qint64 lastBytes = 0;
        qint64 lastCheckNs = nowNs();
        while (!videoDone_) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, std::chrono::milliseconds(20));
            }
            reportFailure();
            // The loop goes on after a failed write: fail() has asked for the stop, and the
            // capture and video threads still have to run out.
            if (!writer_->writePending()) {
                fail(writer_->diskFull() ? QuilmoCore::tx("o disco ficou cheio")
                                         : QuilmoCore::tx("não deu para gravar no arquivo"));
                reportFailure();
            }
            bytes_ = writer_->bytesWritten();
            if (writer_->wrotePacket() && !firstReported_) {
                firstReported_ = true;
                events_->firstPacketWritten();
            }
            // Once a stop is set, the remaining sound is left to finish(), which gives late inputs
            // time to arrive.
            if (!stopping()) {
                checkDisk(lastBytes, lastCheckNs);
                // Sound is final once every input has delivered, or once it is late.
                qint64 until = 0;
                {
                    std::lock_guard lock(mixerMutex_);
                    if (mixer_) {
                        // Ten seconds in, sound up to 9.4 s is taken even if an input has
                        // delivered nothing; if all inputs have reached 9.9 s, it is taken up to
                        // there.
                        until = std::max(mixer_->readyUntil(), mixer_->sampleAt(nowNs() - kSoundLatenessNs));
                        // A stop that came meanwhile is where the sound ends: a busy machine reaching
                        // this line late must not mix past it (the track came out 77 ms long).
                        if (const qint64 stop = stopNs_.load(); stop != kNoStop)
                            until = std::min(until, mixer_->sampleAt(stop));
                    }
                }
                mixSound(until);
            }
        }
    }

    void finish()
    {
        // Both tracks end at the stop: the sound up to the stop's sample, once it has arrived.
        const qint64 stopAt = std::min(stopNs_.load(), nowNs());
        if (sound_) {
            // Ends as soon as all inputs have reached the stop's sample. The lock is dropped
            // before each short sleep so that callbacks can deliver.
            const auto deadline = Clock::now() + kSoundTail;
            while (Clock::now() < deadline) {
                {
                    std::lock_guard lock(mixerMutex_);
                    if (mixer_->readyUntil() >= mixer_->sampleAt(stopAt))
                        break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            sound_->stopRecording();
        }
        if (mixer_ && soundInputs() > 0) {
            const qint64 end = mixer_->sampleAt(stopAt);
            // The mixer may already be past the stop. With 48,100 samples taken and the end at
            // 48,000, the target stays 48,100 instead of going back.
            mixSound(std::max(end, mixer_->taken()));
            if (!writer_->finishAudio())
                fail(QuilmoCore::tx("o codificador de som falhou"));
        }
        // Comes before the close so that streamStopped() precedes fileClosed(), including for a
        // failure in the sound just encoded.
        reportFailure();
        std::optional<QString> closeError = writer_->close();
        bytes_ = writer_->bytesWritten();
        // In a very short recording, the first packet may reach the file only as it closes.
        if (writer_->wrotePacket() && !firstReported_) {
            firstReported_ = true;
            events_->firstPacketWritten();
        }
        // Everything is released before the last event, so the listener finds the file and the
        // sound connection free.
        writer_.reset();
        sound_.reset();
        screen_.reset();
        events_->fileClosed(closeError);
    }

    StreamSpec streamRequest_;
    // Not owned; it must outlive the stream.
    StreamEvents* events_;
    std::thread writerThread_;
    // kNoStop, or the one stop time, which does not change once set.
    std::atomic<qint64> stopNs_{kNoStop};
    // Guards failure_ and serves the waits on wake_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<QString> failure_;
    // This flag and the next are used by the writer thread alone and need no lock.
    bool failureReported_ = false;
    bool firstReported_ = false;
    std::atomic<bool> videoDone_{false};

    std::unique_ptr<PulseSound> sound_;
    QString monitor_;
    std::unique_ptr<FrameSource> screen_;
    std::unique_ptr<MovieWriter> writer_;
    std::unique_ptr<QuilmoCore::FrameGrid> grid_;
    // Guards the mixer's contents between the sound callbacks and the writer thread.
    std::mutex mixerMutex_;
    std::unique_ptr<QuilmoCore::SoundMixer> mixer_;

    // Guards frames_q_ and videoGone_; it is separate from mutex_ so that handing over pictures
    // does not contend with failure reports.
    std::mutex framesMutex_;
    std::condition_variable framesReady_;
    std::condition_variable frameTaken_;
    std::deque<QueuedFrame> frames_q_;
    bool videoGone_ = false;

    std::atomic<int> fps_{0};
    std::atomic<qint64> slots_{0}, frames_{0}, still_{0}, missed_{0}, dropped_{0}, samples_{0}, bytes_{0};
};
} // namespace

std::unique_ptr<MediaStream> createLiveStream(const StreamSpec& streamRequest, StreamEvents* events)
{
    // Nothing is opened and no thread runs until start().
    return std::make_unique<LiveStream>(streamRequest, events);
}

} // namespace Platform
