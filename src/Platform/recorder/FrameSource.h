#pragma once

// Where a recording's pictures come from, read once per frame slot on the capture thread: the
// X server (a root rectangle or one window) or a screencast stream. A slot in which nothing
// changed reads nothing, so every source gives the same variable frame rate on the one grid.

#include "recorder/MediaStream.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace Platform {

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Connects and checks the source; a localised reason when it cannot be read. May block for
    // a few seconds (on the stream's writer thread, before time zero).
    virtual std::optional<QString> open() = 0;

    // The most frames a second the source itself delivers, once open; 0 when it sets no limit.
    virtual int framesPerSecondLimit() const { return 0; }

    struct Read {
        QImage image;                   // null: nothing changed since the last read
        std::optional<QString> failure; // localised; the stream ends
    };
    // The source as it is now. With force, the last picture again even when nothing changed (a
    // source that failed may still give its last one with the failure).
    virtual Read read(qint64 nowNs, bool force) = 0;
};

// The source a stream request names.
std::unique_ptr<FrameSource> makeFrameSource(const StreamSpec& streamRequest);

} // namespace Platform
