/*
 * Works out which file starts this program again and launches a detached shell that runs it once
 * the current process has ended. path() picks the AppImage when isAppImage() accepts the
 * environment, else the resolved binary. startAfterThisProcessEnds() only arranges the start; the
 * caller still has to quit.
 */
#include "bundle/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace Platform::Bundle {

Environment currentEnvironment()
{
    return {qEnvironmentVariable("APPIMAGE"), qEnvironmentVariable("APPDIR"),
            QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()};
}

bool isAppImage(const Environment& e)
{
    if (e.appImage.isEmpty() || e.appDir.isEmpty())
        return false;
    const QFileInfo image(e.appImage);
    if (!image.isFile() || !image.isExecutable() || !image.isAbsolute())
        return false;
    // The variables alone could be inherited from an AppImage that started us: the binary
    // must really run from inside the mounted image.
    const QString dir = QDir::cleanPath(QFileInfo(e.appDir).absoluteFilePath());
    // The added slash keeps sibling folders apart: with the folder /tmp/app, a binary in
    // /tmp/app2/bin does not match "/tmp/app/".
    return e.executable.startsWith(dir + QLatin1Char('/'));
}

QString path(const Environment& e)
{
    return isAppImage(e) ? QFileInfo(e.appImage).absoluteFilePath() : e.executable;
}

QString path()
{
    return path(currentEnvironment());
}

Command restartCommand(qint64 pid, const QString& bundlePath)
{
    // kill -0 sends no signal and only tests that the pid exists, here every 0.1 seconds. After
    // `sh -c script`, the next argument becomes $0, which exec then runs in place of the shell.
    const QString script = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.1; done; exec \"$0\"").arg(pid);
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, bundlePath}};
}

QString startAfterThisProcessEnds(const QString& bundlePath)
{
    if (bundlePath.isEmpty())
        return QStringLiteral("the program's own path is unknown");
    if (!QFileInfo(bundlePath).isExecutable())
        return QStringLiteral("%1 is not an executable file").arg(bundlePath);
    const Command command = restartCommand(::getpid(), bundlePath);
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return process.errorString();
    return {};
}

} // namespace Platform::Bundle
