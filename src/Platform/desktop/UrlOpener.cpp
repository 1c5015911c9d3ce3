#include "desktop/UrlOpener.h"

#include "log/Log.h"

#include <QProcess>

namespace Platform::UrlOpener {

bool open(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // Encoded, an address has no space, quote or control character, and starts with its scheme,
    // so the opener cannot read it as an option either.
    const QString encoded = QString::fromLatin1(url.toEncoded());
    if (encoded.startsWith(QLatin1Char('-')))
        return false;
    const bool started = QProcess::startDetached(QStringLiteral("xdg-open"), {encoded});
    if (!started)
        qCWarning(Log::app) << "xdg-open could not start";
    return started;
}

} // namespace Platform::UrlOpener
