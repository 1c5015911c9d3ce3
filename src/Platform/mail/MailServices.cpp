/*
 * Hands mail tasks to the desktop through xdg-email, xdg-mime, the URL opener, the file manager's
 * D-Bus interface and the clipboard. Lookups and the D-Bus call finish in callbacks on the event
 * loop, and compose() starts its program without waiting for it to end. defaultHandlers() chains
 * two lookups, the second starting from the first one's callback.
 */
#include "mail/MailServices.h"

#include "desktop/UrlOpener.h"
#include "log/Log.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace Platform {
namespace {

// Runs `xdg-mime query default <type>` and answers with its first line.
void queryDefault(QObject* context, const QString& type, std::function<void(QString)> done)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty()) {
        // Answers before queryDefault() returns, so a caller must not count on done running later.
        done({});
        return;
    }
    // context owns the process and guards both connections: if it is destroyed first, done is
    // never called.
    auto* process = new QProcess(context);
    QObject::connect(process, &QProcess::finished, context, [process, done](int code, QProcess::ExitStatus status) {
        // "mail.desktop\n" becomes "mail.desktop"; a crash or a nonzero exit code gives an empty
        // answer.
        const QString answer =
            code == 0 && status == QProcess::NormalExit
                ? QString::fromUtf8(process->readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed()
                : QString();
        process->deleteLater();
        done(answer);
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [process, done](QProcess::ProcessError e) {
        // Only a failed start comes without finished(); a crash emits both signals, and answering
        // here as well would call done twice.
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done({});
    });
    process->start(program, {QStringLiteral("query"), QStringLiteral("default"), type});
}

} // namespace

bool DesktopMailServices::compose(const QString& address, const QString& subject, const QString& body,
                                  const QString& attachment)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return false;
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                          body};
    if (!attachment.isEmpty())
        arguments << QStringLiteral("--attach") << attachment;
    // The address last, after "--"-free options: xdg-email takes it as a plain argument.
    arguments << address;
    // True means that xdg-email started, not that a message window opened.
    return QProcess::startDetached(program, arguments);
}

void DesktopMailServices::defaultHandlers(QObject* context, std::function<void(QString, QString)> done)
{
    queryDefault(context, QStringLiteral("x-scheme-handler/mailto"), [context, done](QString mail) {
        queryDefault(context, QStringLiteral("x-scheme-handler/https"),
                     [mail, done](QString browser) { done(mail, browser); });
    });
}

void DesktopMailServices::openUrl(const QUrl& url)
{
    UrlOpener::open(url, [](bool opened) {
        if (!opened)
            qCWarning(Log::tarvenakit, "the mail address could not be opened");
    });
}

void DesktopMailServices::reveal(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 5000));
    // No answer within 5000 ms counts as an error too, and then the folder opens instead. The
    // watcher has no parent, so it has to delete itself.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, folder] {
        if (watcher->isError())
            UrlOpener::open(QUrl::fromLocalFile(folder), [](bool) {});
        watcher->deleteLater();
    });
}

void DesktopMailServices::copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace Platform
