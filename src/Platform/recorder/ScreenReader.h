#pragma once

// Reads the recording's source once per frame slot on the capture thread: a root rectangle or
// one window's off-screen contents through a GrabConnection of its own, with a second connection
// that watches for changes (XDamage), the pointer (XFixes) and presses (XInput 2), so a slot in
// which nothing changed reads nothing.

#include "recorder/FrameSource.h"

#include <memory>

namespace Platform {

class ScreenReader final : public FrameSource {
public:
    explicit ScreenReader(const StreamSpec& streamRequest);
    ~ScreenReader() override;
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    std::optional<QString> open() override;
    // The source as it is now, pointer and click rings drawn in when asked. With force, reads even
    // when nothing changed.
    Read read(qint64 nowNs, bool force) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
