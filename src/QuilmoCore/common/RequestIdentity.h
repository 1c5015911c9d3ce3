#pragma once

#include <cstdint>

namespace QuilmoCore {

// Each user request for reading takes a new, increasing number on the main thread; background
// work carries it back and an answer whose number is no longer current is dropped.
class RequestIdentity {
public:
    using Id = std::uint64_t;

    Id next() { return ++current_; }
    Id current() const { return current_; }
    bool isCurrent(Id id) const { return id == current_; }
    // Makes every outstanding answer stale without starting a new request.
    void invalidate() { ++current_; }

private:
    Id current_ = 0;
};

} // namespace QuilmoCore
