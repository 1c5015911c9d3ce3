#pragma once

// A file descriptor that closes itself. Copies are duplicates (close-on-exec), so a value that
// carries one (a stream request) can be copied between threads and each copy owns its own.

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace Platform {

class OwnedFd {
public:
    OwnedFd() = default;
    // Takes ownership of fd (-1: none).
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() { reset(); }
    OwnedFd(const OwnedFd& other) : fd_(other.duplicate()) {}
    OwnedFd& operator=(const OwnedFd& other)
    {
        if (this != &other)
            reset(other.duplicate());
        return *this;
    }
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.fd_, -1));
        return *this;
    }

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // A new descriptor of the same file for someone who takes ownership of it; -1 on failure.
    int duplicate() const { return fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 3) : -1; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

} // namespace Platform
