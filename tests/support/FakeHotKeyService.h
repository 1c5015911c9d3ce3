#pragma once

#include "hotkeys/AtalhoGlobal.h"
#include "hotkeys/HotKeyService.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace LumzoTest {

// A hot-key service that answers with the statuses a test sets and lets the test press keys.
class FakeHotKeyService : public Platform::HotKeys::HotKeyService {
public:
    struct Registration {
        QKeyCombination keys;
        Platform::HotKeys::HotKeyId id;
        QString name;
        QString description;
    };

    int installStatus = Platform::HotKeys::kOk;
    int installs = 0;
    // Statuses of the next registrations, in order; success once they run out.
    std::deque<int> refusals;
    std::vector<Registration> attempts;
    std::map<Platform::HotKeys::Handle, Registration> registered;
    std::vector<Platform::HotKeys::Handle> unregistered;
    PressHandler handler;
    FailureHandler failure;
    bool reachable = true;

    int installHandler(PressHandler h) override
    {
        ++installs;
        if (installStatus != Platform::HotKeys::kOk)
            return installStatus;
        handler = std::move(h);
        return Platform::HotKeys::kOk;
    }
    int registerHotKey(const Platform::HotKeys::HotKey& key, Platform::HotKeys::HotKeyId id,
                       Platform::HotKeys::Handle& handle) override
    {
        const Registration registration{key.keys, id, key.name, key.description};
        attempts.push_back(registration);
        if (!refusals.empty()) {
            const int status = refusals.front();
            refusals.pop_front();
            if (status != Platform::HotKeys::kOk)
                return status;
        }
        handle = next_++;
        registered[handle] = registration;
        return Platform::HotKeys::kOk;
    }
    void unregisterHotKey(Platform::HotKeys::Handle handle) override
    {
        unregistered.push_back(handle);
        registered.erase(handle);
    }
    void installFailureHandler(FailureHandler f) override { failure = std::move(f); }
    bool available() const override { return reachable; }
    // A press of the registered key with this identifier, as the desktop would deliver it; true
    // when the handler took it.
    bool press(Platform::HotKeys::HotKeyId id) { return handler && handler(id); }

private:
    Platform::HotKeys::Handle next_ = 100;
};

// Retries that wait for the test to run them, not for the clock.
struct ManualScheduler {
    struct Task {
        std::chrono::milliseconds delay;
        std::function<void()> run;
    };
    std::deque<Task> pending;

    std::function<void(std::chrono::milliseconds, std::function<void()>)> agendar()
    {
        return [this](std::chrono::milliseconds d, std::function<void()> f) { pending.push_back({d, std::move(f)}); };
    }
    // Runs the tasks due now, not those they schedule; false when there were none.
    bool runDue()
    {
        if (pending.empty())
            return false;
        std::deque<Task> due;
        due.swap(pending);
        for (auto& t : due)
            t.run();
        return true;
    }
};

// Puts the fakes in for one test and the desktop's own service back afterwards.
struct FakeHotKeyEnvironment {
    FakeHotKeyService service;
    ManualScheduler scheduler;
    FakeHotKeyEnvironment() { TarvenaKit::AtalhoGlobal::usarAmbiente({&service, scheduler.agendar()}); }
    ~FakeHotKeyEnvironment() { TarvenaKit::AtalhoGlobal::usarAmbiente({}); }
};

} // namespace LumzoTest
