#pragma once

// Turns an audio-only recording (a tiny movie whose sound is what matters) into an .m4a file.
// The sound is copied, not encoded again, on a worker thread.
//
// Usage (main thread):
//   AudioExport::m4a(movie, destination, this, [](std::optional<QuilmoCore::RecorderError> error) {...});
// The callback runs on the receiver's thread, and not at all when the receiver is gone. The
// destination appears whole or not at all, and an existing file there is never replaced. The
// movie is left where it is.

#include "common/RecorderError.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class RecorderEngine;
}

namespace Quilmo::AudioExport {

using Done = std::function<void(std::optional<QuilmoCore::RecorderError>)>;

void m4a(const QString& movie, const QString& destination, QObject* receiver, Done done);
// With a given engine (tests pass a fake one).
void m4a(const QString& movie, const QString& destination, QObject* receiver, Done done,
         std::shared_ptr<Platform::RecorderEngine> engine);

} // namespace Quilmo::AudioExport
