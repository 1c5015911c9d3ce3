#pragma once

// A recorder engine for tests: its streams report only what the test tells them to, from a
// thread of their own (as the real engine's writer thread does), in the order given.

#include "recorder/RecorderEngine.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace TestSupport {

class FakeStream : public Platform::MediaStream {
public:
    explicit FakeStream(Platform::StreamEvents* events) : events_(events) {}
    ~FakeStream() override { join(); }

    void start() override { started = true; }
    void stop() override { stopped = true; }
    Platform::StreamStats stats() const override { return {}; }

    // Runs the reports on the stream's own thread, one after the other.
    void report(std::function<void(Platform::StreamEvents*)> reports)
    {
        join();
        thread_ = std::thread([this, reports] { reports(events_); });
    }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

    bool started = false;
    bool stopped = false;

private:
    Platform::StreamEvents* events_;
    std::thread thread_;
};

class FakeRecorderEngine : public Platform::RecorderEngine {
public:
    std::unique_ptr<Platform::MediaStream> createStream(const Platform::StreamSpec& streamRequest,
                                                        Platform::StreamEvents* events) override
    {
        lastSpec = streamRequest;
        auto stream = std::make_unique<FakeStream>(events);
        lastStream = stream.get();
        return stream;
    }
    std::optional<Platform::SoundSourceList> soundSources(int) override { return sources; }
    std::optional<Platform::RemuxFailure> remuxAudio(const QString& movie, const QString& destination) override
    {
        std::lock_guard lock(mutex);
        remuxed.emplace_back(movie, destination);
        return remuxAnswer;
    }
    bool microphoneAccepts(const QString&) override { return microphoneAnswer; }
    bool microphoneAnswer = true;

    std::optional<Platform::StreamSpec> lastSpec;
    FakeStream* lastStream = nullptr;
    std::optional<Platform::SoundSourceList> sources;
    std::optional<Platform::RemuxFailure> remuxAnswer;
    std::mutex mutex;
    std::vector<std::pair<QString, QString>> remuxed;
};

} // namespace TestSupport
