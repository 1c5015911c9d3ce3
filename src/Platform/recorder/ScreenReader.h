#pragma once

// Reads the recording's source once per frame slot on the capture thread: a root rectangle or
// one window's off-screen contents through a GrabConnection of its own, with a second connection
// that watches for changes (XDamage), the pointer (XFixes) and presses (XInput 2), so a slot in
// which nothing changed reads nothing.

#include "recorder/MediaStream.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace Platform {

class ScreenReader {
public:
    explicit ScreenReader(const StreamSpec& streamRequest);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Connects and checks the source; a localised reason when it cannot be read.
    std::optional<QString> open();

    struct Read {
        QImage image;                   // null: nothing changed since the last read
        std::optional<QString> failure; // localised; the stream ends
    };
    // The source as it is now, pointer and click rings drawn in when asked. With force, reads even
    // when nothing changed.
    Read read(qint64 nowNs, bool force);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Platform
