#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace Platform::MicrophoneProbe {

// Whether the sound server accepts a record stream on `source` (a source name): that is the
// microphone permission on this desktop. Asks on a worker thread and answers once on the main
// thread, unless `context` has gone by then. A server that does not answer within a few
// seconds counts as a refusal.
void probe(const QString& source, QObject* context, std::function<void(bool accepted)> done);

// The same, waiting: for the worker thread, and for tests.
bool probeNow(const QString& source);

} // namespace Platform::MicrophoneProbe
