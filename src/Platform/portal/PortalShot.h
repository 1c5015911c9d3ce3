#pragma once

// What a screenshot portal hands back, made into the grab the capture flow asked for: the file
// it wrote read once and removed when it is a temporary file of ours, and the part of the whole
// desktop that an area of device pixels covers.
//
// Usage (a worker thread): `auto shot = PortalShot::takeFile(PortalShot::localPath(uri));`
// then `PortalShot::cut(*shot, devicePixels, PortalShot::layoutOf(QGuiApplication::screens()))`.

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QScreen;

namespace Platform::PortalShot {

// One screen as the desktop lays them out: Qt's logical geometry and its device pixel ratio.
struct ScreenPlace {
    QRect qtGeometry;
    double scale = 1;
};
std::vector<ScreenPlace> layoutOf(const QList<QScreen*>& screens);

// The local path of a file:// address, or nothing for any other kind of address.
std::optional<QString> localPath(const QString& uri);

// Whether a file the portal wrote for us is ours to remove once read: it lies directly in the
// temporary folder or below our runtime folder. A file anywhere else (a screenshot the desktop
// keeps in the pictures folder) stays.
bool isTemporary(const QString& path, const QString& tempFolder, const QString& runtimeFolder);

// Reads the image without following a link and, when `remove` and the file is a regular file
// of ours still at that path, removes it. Absent when it cannot be read or decoded.
std::optional<QImage> takeFile(const QString& path, bool remove);

// Where an area of device pixels (a screen's logical origin plus the offset times its scale,
// as Platform::Screens gives them) lies in a picture of the whole desktop, which spans the
// bounding box of every screen at a scale of its own; cut to the picture. Absent when it lies
// outside the picture.
struct Place {
    QRect pixels;          // in the picture
    double perDevicePixel; // picture pixels per device pixel of the area's screen
};
std::optional<Place> placeInShot(const QRect& devicePixels, const std::vector<ScreenPlace>& screens, QSize shot);

// That part of the picture in device pixels: scaled when the picture's scale differs from the
// screen's. A null image when the area lies outside the picture.
QImage cut(const QImage& shot, const QRect& devicePixels, const std::vector<ScreenPlace>& screens);

} // namespace Platform::PortalShot
