#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class QMimeData;
class QClipboard;

namespace Platform {

// Reading an image from the clipboard. A file reference decides: when the clipboard names an
// image file, that file is the answer, even if it cannot be decoded.
namespace ClipboardImage {
std::optional<QString> imageFile(const QMimeData* data);
std::optional<QImage> read(const QMimeData* data);
// Cheap: decodes nothing.
bool available(const QMimeData* data);

// The same on the desktop's clipboard.
std::optional<QImage> read();
bool available();
} // namespace ClipboardImage

namespace ImageClipboard {
// Puts PNG data on the clipboard as image/png, then image/tiff when the data holds an image (the
// TIFF is made when a program first asks for it, so copying stays fast); nothing
// is reported to the caller.
void copy(const QByteArray& png);
// The clipboard contents that copy() would set, for tests and for other clipboards.
std::unique_ptr<QMimeData> mimeDataFor(const QByteArray& png);
} // namespace ImageClipboard

} // namespace Platform
