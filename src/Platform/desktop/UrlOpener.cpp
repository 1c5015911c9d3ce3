#include "desktop/UrlOpener.h"

#include "log/Log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <memory>

namespace Platform::UrlOpener {

namespace {
// The outcome is told exactly once, whichever of failure to start, exit or patience comes first.
class Outcome {
public:
    explicit Outcome(Opened done) : done_(std::move(done)) {}
    void tell(bool opened)
    {
        if (!done_)
            return;
        Opened done = std::move(done_);
        done_ = nullptr;
        done(opened);
    }

private:
    Opened done_;
};

void tellLater(Opened done, bool opened)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), opened] { done(opened); }, Qt::QueuedConnection);
}
} // namespace

void open(const QUrl& url, Opened done, int patienceMs)
{
    if (!done)
        done = [](bool) {};
    if (!url.isValid()) {
        tellLater(std::move(done), false);
        return;
    }
    // Encoded, an address has no space, quote or control character, and starts with its scheme,
    // so the opener cannot read it as an option either.
    const QString encoded = QString::fromLatin1(url.toEncoded());
    if (encoded.startsWith(QLatin1Char('-'))) {
        tellLater(std::move(done), false);
        return;
    }

    auto outcome = std::make_shared<Outcome>(std::move(done));
    // Unparented: the opener lives until it exits even when whoever asked is gone.
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({encoded});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    QObject::connect(process, &QProcess::errorOccurred, process, [process, outcome](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(Log::app) << "xdg-open could not start:" << process->errorString();
        outcome->tell(false);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, outcome](int exitCode, QProcess::ExitStatus status) {
                         const bool opened = status == QProcess::NormalExit && exitCode == 0;
                         if (!opened)
                             qCWarning(Log::app) << "xdg-open failed with status" << exitCode;
                         outcome->tell(opened);
                         process->deleteLater();
                     });
    QTimer::singleShot(patienceMs, process, [outcome] { outcome->tell(true); });
    process->start();
}

} // namespace Platform::UrlOpener
