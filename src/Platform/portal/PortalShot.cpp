/*
 * Turns the address a screenshot portal returned into the pixels of one requested area. The
 * address becomes a local path, the file behind it is read through a single descriptor and
 * decoded, and the resulting desktop picture is cropped by a geometry worked out from the screens'
 * layout. No state is kept between calls, and a failure travels as an empty optional, or as a null
 * image from the last step.
 */
#include "portal/PortalShot.h"

#include "image/ImageDecoder.h"
#include "log/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::PortalShot {

std::vector<ScreenPlace> layoutOf(const QList<QScreen*>& screens)
{
    std::vector<ScreenPlace> places;
    for (const QScreen* s : screens)
        if (s)
            places.push_back({s->geometry(), s->devicePixelRatio()});
    return places;
}

std::optional<QString> localPath(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    // Percent escapes are decoded here: a name written a%20b.png becomes "a b.png".
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isAbsolute())
        return std::nullopt;
    return path;
}

namespace {
QString canonicalFolder(const QString& folder)
{
    // Empty also when the folder does not exist, so callers test for that before comparing: two
    // unresolved folders would otherwise count as equal.
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}
} // namespace

bool isTemporary(const QString& path, const QString& tempFolder, const QString& runtimeFolder)
{
    // The folder is resolved, the name itself is not: a link named like the shot is never
    // followed to wherever it points.
    const QFileInfo file(path);
    const QString folder = canonicalFolder(file.absolutePath());
    if (folder.isEmpty() || file.fileName().isEmpty())
        return false;
    const QString temp = canonicalFolder(tempFolder);
    const QString runtime = canonicalFolder(runtimeFolder);
    if (!temp.isEmpty() && folder == temp)
        return true;
    // The added slash keeps a sibling out: with /run/user/10 as the runtime folder,
    // /run/user/100/x does not match.
    return !runtime.isEmpty() && (folder == runtime || folder.startsWith(runtime + QLatin1Char('/')));
}

std::optional<QImage> takeFile(const QString& path, bool remove)
{
    const QByteArray name = QFile::encodeName(path);
    // A link as the last component makes the open fail, and O_NONBLOCK keeps a FIFO without a
    // writer from blocking the thread before its type is known.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        qCWarning(Log::capture) << "portal shot not readable:" << path << std::strerror(errno);
        return std::nullopt;
    }
    struct stat opened {};
    QByteArray data;
    bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    if (regular) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            data = file.readAll();
    }
    ::close(fd);
    if (!regular) {
        qCWarning(Log::capture) << "portal shot is not a regular file:" << path;
        return std::nullopt;
    }
    // Only the file we read, and only one of ours: a link or another file put in its place in
    // the meantime stays.
    struct stat now {};
    if (remove && opened.st_uid == ::geteuid() && ::lstat(name.constData(), &now) == 0 && S_ISREG(now.st_mode) &&
        now.st_dev == opened.st_dev && now.st_ino == opened.st_ino)
        ::unlink(name.constData());
    // Any removal has already happened, so a temporary shot that fails to decode is not left
    // behind.
    return ImageDecoder::decodeData(data);
}

std::optional<Place> placeInShot(const QRect& devicePixels, const std::vector<ScreenPlace>& screens, QSize shot)
{
    if (screens.empty() || devicePixels.isEmpty() || shot.isEmpty())
        return std::nullopt;
    // Starts null; uniting a null rectangle with another gives the other, so the first screen sets
    // the box.
    QRect box;
    for (const ScreenPlace& s : screens)
        box = box.united(s.qtGeometry);
    // The screen whose device pixels hold the area's corner gives the area's points.
    const ScreenPlace* home = nullptr;
    for (const ScreenPlace& s : screens) {
        const QRect native(s.qtGeometry.topLeft(),
                           QSize(qRound(s.qtGeometry.width() * s.scale), qRound(s.qtGeometry.height() * s.scale)));
        if (native.contains(devicePixels.topLeft())) {
            home = &s;
            break;
        }
    }
    if (!home)
        return std::nullopt;
    // Device pixels to points, then points to picture pixels. Screens of 1920x1080 points at (0,0)
    // scale 1 and (1920,0) scale 2 make a 3840x1080 box. An area at (2920,500) sized 400x200 lies
    // on the second: point (2420,250), 200x100. In a 3840x1080 picture fx is 1, so perDevicePixel
    // is 0.5.
    const double x = home->qtGeometry.x() + (devicePixels.x() - home->qtGeometry.x()) / home->scale;
    const double y = home->qtGeometry.y() + (devicePixels.y() - home->qtGeometry.y()) / home->scale;
    const double w = devicePixels.width() / home->scale;
    const double h = devicePixels.height() / home->scale;
    const double fx = double(shot.width()) / box.width();
    const double fy = double(shot.height()) / box.height();
    const QRect place(int(std::lround((x - box.x()) * fx)), int(std::lround((y - box.y()) * fy)),
                      int(std::lround(w * fx)), int(std::lround(h * fy)));
    const QRect inside = place.intersected(QRect(QPoint(0, 0), shot));
    if (inside.isEmpty())
        return std::nullopt;
    return Place{inside, fx / home->scale};
}

QImage cut(const QImage& shot, const QRect& devicePixels, const std::vector<ScreenPlace>& screens)
{
    const std::optional<Place> place = placeInShot(devicePixels, screens, shot.size());
    if (!place)
        return {};
    QImage part = shot.copy(place->pixels);
    if (std::abs(place->perDevicePixel - 1) > 1e-6) {
        // Dividing undoes the picture's scale: 200 pixels at 0.5 per device pixel become 400. At
        // least 1, so a sliver never rounds to an empty size.
        const QSize size(std::max(1, int(std::lround(part.width() / place->perDevicePixel))),
                         std::max(1, int(std::lround(part.height() / place->perDevicePixel))));
        part = part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return part;
}

} // namespace Platform::PortalShot
