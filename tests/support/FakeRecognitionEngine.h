/*
 * Gives out recognition runs with prepared answers and records the options and images they
 * receive. A run takes its answer when it is made, then reports it from perform() and results().
 * Runs share the engine's mutex and condition variable, which guard the queue, the records and
 * each run's cancelled flag, so perform() can wait on one thread while the test releases or
 * cancels it from another. The engine must outlive its runs, which keep a reference to it.
 */
#pragma once

#include "ocr/RecognitionEngine.h"

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace TestSupport {

// A recognition engine whose answers the test writes. A run marked `blocks` waits inside
// perform() until the test releases it or the run is cancelled, so a test can hold a reading
// in flight and race it against newer ones.
class FakeRecognitionEngine final : public QuilmoCore::RecognitionEngine {
public:
    struct Answer {
        std::optional<QString> error;
        std::vector<QuilmoCore::EngineObservation> results;
        bool blocks = false;
    };

    static QuilmoCore::EngineObservation line(const QString& text, QuilmoCore::Rect box = {0.1, 0.5, 0.8, 0.1},
                                              float confidence = 0.9f)
    {
        return {QuilmoCore::EngineObservation::Candidate{text, confidence}, box};
    }
    static Answer text(const QString& s) { return {std::nullopt, {line(s)}, false}; }

    // Answers in order; when they run out, `fallback`.
    void queue(Answer a)
    {
        const std::lock_guard g(lock_);
        answers_.push_back(std::move(a));
    }
    // Assigned without the lock, so set it before other threads start making runs.
    Answer fallback;
    std::optional<QStringList> languages = QStringList{QStringLiteral("en-US"), QStringLiteral("pt-BR")};

    // Lets every blocked run go on.
    void releaseAll()
    {
        const std::lock_guard g(lock_);
        // A count, not a flag, so a release frees only the runs already waiting. A run that starts
        // to wait when the count is 2 goes on at 3, and a later one needs a further release.
        ++releases_;
        wake_.notify_all();
    }
    int performs() const { return performs_; }
    int cancels() const { return cancels_; }
    int releasedIdle() const { return releasedIdle_; }
    int blockedNow() const
    {
        // A waiting run is counted under the lock it gives up only by waiting, so once this
        // returns 1 a release cannot slip past that run.
        const std::lock_guard g(lock_);
        return blocked_;
    }
    std::vector<QuilmoCore::OCROptions> optionsSeen() const
    {
        const std::lock_guard g(lock_);
        return options_;
    }
    std::vector<QImage> imagesSeen() const
    {
        const std::lock_guard g(lock_);
        return images_;
    }

    std::unique_ptr<QuilmoCore::RecognitionRun> makeRun(const QuilmoCore::OCROptions& options) override
    {
        const std::lock_guard g(lock_);
        options_.push_back(options);
        Answer a = fallback;
        // Answers go out in the order runs are made, whatever order they are performed in.
        if (!answers_.empty()) {
            a = std::move(answers_.front());
            answers_.pop_front();
        }
        return std::make_unique<Run>(*this, std::move(a));
    }
    std::optional<QStringList> supportedLanguages() override { return languages; }
    void releaseIdle() override { ++releasedIdle_; }

private:
    class Run final : public QuilmoCore::RecognitionRun {
    public:
        Run(FakeRecognitionEngine& engine, Answer answer) : engine_(engine), answer_(std::move(answer)) {}
        std::optional<QString> perform(const QImage& image) override
        {
            // Counted before the lock is taken, so `performs()` may already be 1 while
            // `blockedNow()` is still 0.
            ++engine_.performs_;
            std::unique_lock g(engine_.lock_);
            engine_.images_.push_back(image);
            if (answer_.blocks) {
                const int seen = engine_.releases_;
                ++engine_.blocked_;
                // A run cancelled before it performs finds the flag set and does not wait.
                engine_.wake_.wait(g, [&] { return cancelled_ || engine_.releases_ != seen; });
                --engine_.blocked_;
            }
            // A cancelled run returns the same prepared error, or none, as a released one.
            return answer_.error;
        }
        void cancel() override
        {
            ++engine_.cancels_;
            const std::lock_guard g(engine_.lock_);
            cancelled_ = true;
            engine_.wake_.notify_all();
        }
        std::vector<QuilmoCore::EngineObservation> results() const override { return answer_.results; }

    private:
        FakeRecognitionEngine& engine_;
        Answer answer_;
        bool cancelled_ = false; // guarded by the engine's lock
    };

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Answer> answers_;
    std::vector<QuilmoCore::OCROptions> options_;
    std::vector<QImage> images_;
    int releases_ = 0;
    int blocked_ = 0;
    std::atomic<int> performs_{0};
    std::atomic<int> cancels_{0};
    std::atomic<int> releasedIdle_{0};
};

} // namespace TestSupport
