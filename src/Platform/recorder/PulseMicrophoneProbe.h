#pragma once

#include <QString>

namespace Platform {
// Whether the sound server accepts a record stream on `source`; a server that does not answer
// within a few seconds counts as a refusal. Blocks.
bool pulseAcceptsRecording(const QString& source);
} // namespace Platform
