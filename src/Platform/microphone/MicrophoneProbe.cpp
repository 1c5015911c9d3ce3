/*
 * Runs the recorder engine's microphone check on a thread pool and posts the result to the
 * application object's event loop, where the callback runs.
 */
#include "microphone/MicrophoneProbe.h"

#include "recorder/RecorderEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace Platform::MicrophoneProbe {

// The sound server is the recorder's: the question goes through its module.
bool probeNow(const QString& source)
{
    return createRecorderEngine()->microphoneAccepts(source);
}

void probe(const QString& source, QObject* context, std::function<void(bool accepted)> done)
{
    const QPointer<QObject> weak(context);
    (void)QtConcurrent::run([source, weak, done = std::move(done)] {
        const bool accepted = probeNow(source);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, done, accepted] {
                // Tested here, just before the callback, because `context` may be destroyed while
                // the check or the queued call is pending.
                if (weak)
                    done(accepted);
            },
            Qt::QueuedConnection);
    });
}

} // namespace Platform::MicrophoneProbe
