#pragma once

#include <atomic>
#include <memory>

namespace Platform {

// Cancels the answer of one grab. Copies share the same request.
class GrabTicket {
public:
    GrabTicket() = default;
    explicit GrabTicket(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
    void cancel()
    {
        if (cancelled_)
            cancelled_->store(true);
    }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

} // namespace Platform
