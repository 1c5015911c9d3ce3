/*
 * Finds the desktop folder and takes recordings from a private temporary file to their final name.
 * createTemporaryMovie makes a folder of its own for each movie; moveUnique or remove later takes
 * the file away and then drops that folder. Names are claimed by system calls that fail if the
 * name exists, with numbered supplying the next candidate, so an existing file is not overwritten
 * by a race between checking and creating.
 */
#include "files/RecordingFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QUuid>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::RecordingFiles {

namespace {

constexpr int kMaxNumber = 10000;
constexpr const char* kPrivatePrefix = "lumzo-rec-";

// Judges by path alone: a file directly inside a prefixed folder, itself directly inside the
// temporary folder, qualifies. The file need not exist.
bool inPrivateFolder(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    return QFileInfo(folder).absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath() &&
           QFileInfo(folder).fileName().startsWith(QLatin1String(kPrivatePrefix));
}

// The folder createTemporaryMovie made for `file` goes once it is empty.
void dropPrivateFolder(const QString& file)
{
    if (inPrivateFolder(file))
        ::rmdir(QFile::encodeName(QFileInfo(file).absolutePath()).constData());
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: "$HOME/…" or an absolute path, in quotes.
QString desktopFromUserDirs(const QString& home)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QFile file(config + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.startsWith(QLatin1String("XDG_DESKTOP_DIR=")))
            continue;
        QString value = line.mid(int(qstrlen("XDG_DESKTOP_DIR=")));
        if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
            return {};
        value = value.mid(1, value.size() - 2);
        // Drops the five characters of $HOME, so $HOME/Desk becomes the home path followed by
        // /Desk.
        if (value.startsWith(QLatin1String("$HOME")))
            value = home + value.mid(5);
        if (!value.startsWith(QLatin1Char('/')))
            return {};
        // A desktop set to the home folder itself means the user turned it off.
        if (QDir::cleanPath(value) == QDir::cleanPath(home))
            return {};
        return QDir::cleanPath(value);
    }
    return {};
}

// Fails with EEXIST when the name is taken, even by a dangling symbolic link. Callers read errno
// straight afterwards.
int createExclusive(const QString& path, mode_t mode)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

bool copyInto(const QString& from, int toFd)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // write may accept only part of the buffer, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(toFd, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ::close(in);
    // The caller deletes the source after success, so the data must have reached the disk first.
    // Closing toFd is left to the caller.
    return ok && ::fsync(toFd) == 0;
}

} // namespace

QString desktopPath()
{
    const QString home = QDir::homePath();
    const QString fromUserDirs = desktopFromUserDirs(home);
    return fromUserDirs.isEmpty() ? home + QStringLiteral("/Desktop") : fromUserDirs;
}

QString ensureDesktop()
{
    const QString path = desktopPath();
    return QDir().mkpath(path) ? path : QString();
}

// Tests by really creating a file, which also catches a read-only file system or a missing folder.
bool canWrite(const QString& folder)
{
    const QString probe =
        folder + QStringLiteral("/.lumzo-teste-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int fd = createExclusive(probe, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(QFile::encodeName(probe).constData());
    return true;
}

// The number goes before the last extension: clip.mov with 2 gives clip (2).mov. A name whose only
// dot comes first, such as .clip, gets it at the end.
QString numbered(const QString& name, int n)
{
    if (n <= 1)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    if (dot <= 0)
        return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

// Leaves an empty file behind to hold the name. Only a taken name leads to another try; other
// errors would repeat for each number.
std::optional<QString> createUnique(const QString& folder, const QString& name)
{
    for (int n = 1; n <= kMaxNumber; ++n) {
        const QString path = folder + QLatin1Char('/') + numbered(name, n);
        const int fd = createExclusive(path, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// Reserves nothing, so the name can be taken before the caller uses it. lstat makes a dangling
// link count as taken.
std::optional<QString> freeName(const QString& folder, const QString& name)
{
    for (int n = 1; n <= kMaxNumber; ++n) {
        const QString path = folder + QLatin1Char('/') + numbered(name, n);
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT)
            return path;
    }
    return std::nullopt;
}

std::optional<QString> createTemporaryMovie()
{
    QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/") + QLatin1String(kPrivatePrefix) +
                                          QStringLiteral("XXXXXX"));
    // mkdtemp replaces the X characters in place, so folder holds the real name from here on.
    if (!::mkdtemp(folder.data())) // 0700
        return std::nullopt;
    const QString path = QFile::decodeName(folder) + QStringLiteral("/lumzo-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".mov");
    const int fd = createExclusive(path, 0600);
    if (fd < 0) {
        ::rmdir(folder.constData());
        return std::nullopt;
    }
    ::fchmod(fd, 0600); // whatever the umask says
    ::close(fd);
    return path;
}

bool isTemporaryMovie(const QString& path)
{
    return inPrivateFolder(path);
}

// Returns the new path, or from itself when the move failed and the source is still in place.
QString moveUnique(const QString& from, const QString& folder, const QString& name)
{
    const QByteArray source = QFile::encodeName(from);
    // link() refuses an existing name, so a free name is taken atomically.
    for (int n = 1; n <= kMaxNumber; ++n) {
        const QString path = folder + QLatin1Char('/') + numbered(name, n);
        if (::link(source.constData(), QFile::encodeName(path).constData()) == 0) {
            ::unlink(source.constData());
            dropPrivateFolder(from);
            return path;
        }
        if (errno == EEXIST)
            continue;
        break; // another file system, or one without hard links: copy
    }
    const std::optional<QString> target = createUnique(folder, name);
    if (!target)
        return from;
    // createUnique has closed its descriptor, so the reserved file is opened again for the copy.
    const int fd = ::open(QFile::encodeName(*target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const bool copied = fd >= 0 && copyInto(from, fd);
    if (fd >= 0)
        ::close(fd);
    // A partial copy is removed, and the source stays as the only complete recording.
    if (!copied) {
        ::unlink(QFile::encodeName(*target).constData());
        return from;
    }
    ::unlink(source.constData());
    dropPrivateFolder(from);
    return *target;
}

bool remove(const QString& path)
{
    if (path.isEmpty())
        return false;
    const bool removed = ::unlink(QFile::encodeName(path).constData()) == 0;
    // Tried even when unlink failed, so the empty folder of a file already gone is cleared too;
    // the result speaks only for the file.
    dropPrivateFolder(path);
    return removed;
}

} // namespace Platform::RecordingFiles
