/*
 * Passes a PNG to another desktop application as a file: one half finds that application's desktop
 * entry, the other puts the image in a new owner-only folder and clears it away later. The id
 * comes from the settings and is checked before it is joined to a folder path. Failures come back
 * as an absent value. removeLater keeps one list of waiting folders for the whole process and
 * needs the application object to exist.
 */
#include "editor/ShelfHandOff.h"

#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace Quilmo::ShelfHandOff {

QString desktopId()
{
    return Platform::Preferences::standard()
        .value(QLatin1String(kDesktopIdKey), QLatin1String(kDefaultDesktopId))
        .toString();
}

bool isValidDesktopId(const QString& id)
{
    // The suffix alone is 8 characters, so at least one more must come before it: "a.desktop"
    // passes with 9.
    return id.endsWith(QLatin1String(".desktop")) && id.size() > 8 && !id.startsWith(QLatin1Char('-')) &&
           !id.startsWith(QLatin1Char('.')) && !id.contains(QLatin1Char('/')) && !id.contains(QChar(0));
}

std::optional<QString> findDesktopFile(const QString& id, const QStringList& folders)
{
    if (!isValidDesktopId(id))
        return std::nullopt;
    const QStringList searched =
        folders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation) : folders;
    // The first folder with a readable file wins, so the order of the folders is their precedence.
    for (const QString& folder : searched) {
        const QFileInfo file(QDir(folder).filePath(id));
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

std::optional<QString> installed()
{
    return findDesktopFile(desktopId());
}

QString baseFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

std::optional<QString> makeFolder(const QString& base)
{
    const QString name = QStringLiteral("lumzo-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QDir parent(base);
    if (!parent.exists() && !QDir().mkpath(base))
        return std::nullopt;
    // Created with its final mode, so there is no moment in which others can look in.
    if (!parent.mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return std::nullopt;
    return parent.filePath(name);
}

std::optional<QString> writeFile(const QByteArray& png, const QString& fileName, const QString& base)
{
    const auto folder = makeFolder(base);
    if (!folder)
        return std::nullopt;
    const QString path = QDir(*folder).filePath(fileName);
    QFile file(path);
    // NewOnly refuses a file that already exists. The flush pushes buffered bytes out here, so a
    // full disk counts as a failed write.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(png) == png.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QDir(*folder).removeRecursively();
        return std::nullopt;
    }
    return path;
}

QStringList launchArguments(const QString& desktopFile, const QString& file)
{
    return {QStringLiteral("launch"), desktopFile, file};
}

void removeLater(const QString& folder, int milliseconds)
{
    // Folders still waiting when the program quits are removed then, so none is left behind.
    static QStringList* waiting = [] {
        static QStringList list;
        // Connected on the first call only, so one quit handler serves however many folders
        // follow.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            for (const QString& f : std::as_const(list))
                QDir(f).removeRecursively();
            list.clear();
        });
        return &list;
    }();
    waiting->append(folder);
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [folder] {
        // Taken off the list before the deletion starts, so the quit handler does not go over the
        // same folder again.
        waiting->removeAll(folder);
        (void)QtConcurrent::run([folder] { QDir(folder).removeRecursively(); });
    });
}

} // namespace Quilmo::ShelfHandOff
