/*
 * Runs the conversion on Qt's thread pool and brings the outcome back through a future watcher.
 * The worker turns an engine failure into a RecorderError, and the finished signal passes it to
 * done; an empty optional means success all the way.
 */
#include "recording/AudioExport.h"

#include "common/Texts.h"
#include "recorder/RecorderEngine.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace Quilmo::AudioExport {

using QuilmoCore::RecorderError;

namespace {
std::optional<RecorderError> toError(const std::optional<Platform::RemuxFailure>& failure)
{
    if (!failure)
        return std::nullopt;
    switch (failure->kind) {
    case Platform::RemuxFailure::Kind::NoSound:
        return RecorderError::failed(QuilmoCore::tx("a gravação não tem som"));
    case Platform::RemuxFailure::Kind::CodecRefused:
        return RecorderError::failed(QuilmoCore::tx("o Mac não conseguiu converter para .m4a"));
    case Platform::RemuxFailure::Kind::Other:
        break;
    }
    // Reached for Other, where the engine's own detail serves as the message.
    return RecorderError::failed(failure->detail);
}
} // namespace

void m4a(const QString& movie, const QString& destination, QObject* receiver, Done done)
{
    m4a(movie, destination, receiver, std::move(done), nullptr);
}

void m4a(const QString& movie, const QString& destination, QObject* receiver, Done done,
         std::shared_ptr<Platform::RecorderEngine> engine)
{
    // The watcher is the receiver's child: gone with it, so no answer reaches a dead receiver.
    auto* watcher = new QFutureWatcher<std::optional<RecorderError>>(receiver);
    // Connected before setFuture, so that a job that finishes at once is not missed.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        done(watcher->result());
        // Deferred because the watcher is still emitting the signal being handled.
        watcher->deleteLater();
    });
    // Everything is captured by value, as the worker outlives this call; mutable lets it fill in a
    // missing engine, which is then created on the worker thread.
    watcher->setFuture(QtConcurrent::run([movie, destination, engine]() mutable {
        if (!engine)
            engine = Platform::createRecorderEngine();
        return toError(engine->remuxAudio(movie, destination));
    }));
}

} // namespace Quilmo::AudioExport
