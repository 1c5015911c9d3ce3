/*
 * Sorts the command-line arguments in one pass into decoded images and skip messages, so a bad
 * argument does not stop those after it.
 */
#include "app/LaunchImages.h"

#include "image/ImageDecoder.h"

#include <QFileInfo>

namespace Quilmo::LaunchImages {

void read(const QStringList& arguments, const std::function<void(const QImage&)>& onImage,
          const std::function<void(const QString&)>& onSkip)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A file whose name begins with a dash also ends here; written as "./-a.png" it gets
        // through.
        if (argument.startsWith(QLatin1Char('-'))) {
            onSkip(QStringLiteral("%1: unknown option, skipped").arg(argument));
            continue;
        }
        const QFileInfo file(argument);
        if (!file.exists()) {
            onSkip(QStringLiteral("%1: no such file, skipped").arg(argument));
            continue;
        }
        // A directory exists but is no file, so it is reported as not an image.
        const auto image = file.isFile() ? Platform::ImageDecoder::decodeFile(argument) : std::nullopt;
        if (!image) {
            onSkip(QStringLiteral("%1: not an image, skipped").arg(argument));
            continue;
        }
        onImage(*image);
    }
}

} // namespace Quilmo::LaunchImages
