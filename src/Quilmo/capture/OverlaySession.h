#pragma once

#include "capture/OverlayStage.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quilmo {

// One run of full-screen overlays on every screen, from opening to its one answer. Opening ends
// whatever session holds the stage (its caller answered with nothing); a screen that comes, goes
// or moves ends it with nothing, since every overlay's geometry is then wrong; every ending takes
// the overlays down and releases the keyboard. Answer is what the caller gets.
class OverlaySession {
public:
    explicit OverlaySession(OverlayStage& stage) : stage_(stage) {}
    virtual ~OverlaySession();
    OverlaySession(const OverlaySession&) = delete;
    OverlaySession& operator=(const OverlaySession&) = delete;

    virtual bool running() const = 0;
    // Ends a running session with no result.
    virtual void cancel() = 0;
    const OverlayList& overlays() const { return overlays_; }
    // The live overlays as the session's own kind, one per screen in screen order.
    template <typename Overlay> std::vector<Overlay*> overlaysAs() const
    {
        std::vector<Overlay*> list;
        for (const auto& o : overlays_)
            if (o)
                list.push_back(static_cast<Overlay*>(o.data()));
        return list;
    }
    OverlayStage& stage() const { return stage_; }

protected:
    // Puts the overlays up; an empty list is cancelled on the next loop turn, as every answer is later.
    void open(OverlayList overlays);
    // Takes them down. Safe to call when nothing is up.
    void close();
    // Bumped at every opening, so an overlay of an ended session answers nothing.
    quint64 serial() const { return serial_; }

private:
    OverlayStage& stage_;
    OverlayList overlays_;
    std::unique_ptr<QObject> screenWatch_;
    std::shared_ptr<void> kept_; // window contents, while the overlays are up
    quint64 serial_ = 0;
};

// The session's one answer, of type Answer, or nothing.
template <typename Answer> class OverlaySessionOf : public OverlaySession {
public:
    using Done = std::function<void(std::optional<Answer>)>;
    using OverlaySession::OverlaySession;
    ~OverlaySessionOf() override { done_ = nullptr; }

    bool running() const override { return static_cast<bool>(done_); }
    void cancel() override { finish(std::nullopt); }

    // Answers the running session once; later answers, and those of an ended session, do nothing.
    void finish(std::optional<Answer> answer)
    {
        if (!done_)
            return;
        Done done = std::move(done_);
        done_ = nullptr;
        close();
        done(std::move(answer));
    }
    // A callback for the overlays of the session being opened: it answers that session only.
    std::function<void(std::optional<Answer>)> answerForNext()
    {
        const quint64 next = serial() + 1;
        return [this, next](std::optional<Answer> answer) {
            if (serial() == next)
                finish(std::move(answer));
        };
    }

protected:
    void begin(Done done, OverlayList overlays)
    {
        finish(std::nullopt); // a session opened again answers its earlier caller first
        done_ = std::move(done);
        open(std::move(overlays));
    }

private:
    Done done_;
};

} // namespace Quilmo
