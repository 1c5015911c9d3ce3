#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace Quilmo::LaunchImages {

// The images named on the command line, in order (the program path first, then the arguments).
// Each one that decodes goes to `onImage`; each argument skipped (an option this copy does not
// know, a path that names no file, a file that is no image) gets one line for `onSkip`.
void read(const QStringList& arguments, const std::function<void(const QImage&)>& onImage,
          const std::function<void(const QString&)>& onSkip);

} // namespace Quilmo::LaunchImages
