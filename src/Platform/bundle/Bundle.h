#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace Platform::Bundle {

// What a start of the program runs from: an AppImage when the running binary lies inside the
// mounted image, else the running executable itself (symbolic links resolved).
struct Environment {
    QString appImage;   // $APPIMAGE
    QString appDir;     // $APPDIR
    QString executable; // the resolved running executable
};
Environment currentEnvironment();
QString path(const Environment& environment);
QString path();
// True when `path(environment)` is an AppImage.
bool isAppImage(const Environment& environment);

// The program and arguments that wait for process `pid` to end and then start `bundlePath`.
// The path reaches the script only as $0, so no character in it can change what runs.
struct Command {
    QString program;
    QStringList arguments;
};
Command restartCommand(qint64 pid, const QString& bundlePath);

// Starts `restartCommand` for this process, detached. Empty on success, else the reason.
QString startAfterThisProcessEnds(const QString& bundlePath);

} // namespace Platform::Bundle
