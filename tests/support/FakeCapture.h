/*
 * Stands in for the screen grabber and for the desktop services around a capture, so a test can
 * decide each answer and read back what was requested. The backend sends grabs through one helper
 * that either calls the completion at once or parks it for the test to finish. The services append
 * their steps to a log, and the backend can write into the same one through a pointer, which puts
 * grabs and desktop steps in a single sequence.
 */
#pragma once

#include "capture/CaptureServices.h"
#include "grab/CaptureBackend.h"
#include "screens/Screens.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quilmo::Testing {

// A display system on demand. Grabs answer at once with an image the size asked for, unless a
// test holds them (`holdGrabs`) to answer later; every request is recorded.
class FakeCaptureBackend final : public Platform::CaptureBackend {
public:
    std::vector<QRect> areas;
    std::vector<std::uint32_t> windowGrabs;
    std::vector<std::uint32_t> hidden; // of the last area grab
    QuilmoCore::WindowList windowList;
    // Window grabs fail as "window gone" until a test sets another answer.
    Platform::GrabOutcome windowAnswer = Platform::GrabOutcome::failed(Platform::GrabFailure::WindowGone, {});
    std::optional<Platform::GrabOutcome> areaAnswer; // else an image the size of the area
    std::function<void()> whileGrabbing;
    bool holdGrabs = false;
    Done pending;
    bool translucent = true;
    int kept = 0;
    int released = 0;
    std::vector<std::string>* log = nullptr;

    Platform::CaptureCapabilities caps{true, false, true};
    Platform::CaptureCapabilities capabilities() const override { return caps; }
    bool compositing() const override { return translucent; }
    Platform::GrabTicket grabArea(const QRect& pixels, std::vector<std::uint32_t> justHidden, QObject*,
                                  Done done) override
    {
        note("grab area");
        areas.push_back(pixels);
        hidden = std::move(justHidden);
        // The hook runs after the request is recorded but before the answer is chosen, so it can
        // still change `areaAnswer` or `holdGrabs` for this very grab.
        if (whileGrabbing)
            whileGrabbing();
        Platform::GrabOutcome o = areaAnswer.value_or(Platform::GrabOutcome{});
        if (!areaAnswer) {
            QImage image(pixels.size(), QImage::Format_RGB32);
            image.fill(Qt::green);
            o = Platform::GrabOutcome::success(image);
        }
        // Unless grabs are held, the completion runs before the caller has received its ticket.
        answer(std::move(o), std::move(done));
        return {};
    }
    Platform::GrabTicket grabWindow(std::uint32_t id, QObject*, Done done) override
    {
        note("grab window");
        windowGrabs.push_back(id);
        answer(windowAnswer, std::move(done));
        return {};
    }
    QuilmoCore::WindowList windows() override { return windowList; }
    std::shared_ptr<void> keepWindowContents() override
    {
        ++kept;
        // The int is only something to point at; the deleter does the work, counting a release
        // when the last copy of the handle goes. `kept - released` is thus the number of holds
        // still alive, and the backend must outlive them.
        return std::shared_ptr<void>(new int(0), [this](void* p) {
            delete static_cast<int*>(p);
            ++released;
        });
    }
    void warmUp(const QRect&) override {}

    void answerPending(Platform::GrabOutcome o)
    {
        // The slot is emptied before the call, so a completion that starts another held grab can
        // fill it again without losing it. Call this only while a grab is held.
        Done done = std::move(pending);
        pending = nullptr;
        done(std::move(o));
    }

private:
    void note(const char* what)
    {
        if (log)
            log->push_back(what);
    }
    void answer(Platform::GrabOutcome o, Done done)
    {
        if (holdGrabs)
            pending = std::move(done);
        else
            done(std::move(o));
    }
};

// The desktop around a capture, recording each step in order.
class FakeCaptureServices final : public CaptureServices {
public:
    std::vector<std::string> log;
    bool permission = true;
    std::vector<Platform::ScreenInfo> screenList = Platform::Screens::list();
    std::optional<QuilmoCore::Point> pointerAt; // where the pointer really is, unless set
    std::function<void()> pendingCountdown;
    int countdownSeconds = 0;
    std::uint32_t countdownScreen = 0;
    Platform::AlertRequest lastAlert;

    bool ensurePermission() override
    {
        log.push_back("permission");
        return permission;
    }
    void explainPermission() override { log.push_back("explain permission"); }
    std::vector<Platform::ScreenInfo> screens() override { return screenList; }
    QuilmoCore::Point pointer() override { return pointerAt.value_or(Platform::Screens::pointerLocation()); }
    void countdown(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) override
    {
        log.push_back("countdown");
        countdownSeconds = seconds;
        countdownScreen = screen.displayId;
        // The countdown ends only when the test calls this.
        pendingCountdown = std::move(done);
    }
    void shutter() override { log.push_back("shutter"); }
    void beep() override { log.push_back("beep"); }
    int alert(const Platform::AlertRequest& alert) override
    {
        log.push_back("alert");
        lastAlert = alert;
        return Platform::kFirstButton;
    }
    void returnFocus() override { log.push_back("focus"); }
};

} // namespace Quilmo::Testing
