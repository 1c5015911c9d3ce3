#pragma once

#include <QIcon>
#include <QImage>

namespace Quilmo {

// The tray icon: a viewfinder of four corner brackets with a dot in the middle.
namespace StatusIcon {
// The glyph drawn at `points` square and `scale` device pixels per point.
QImage render(int points, double scale);
// Made once, at the usual panel sizes and scales.
const QIcon& image();
} // namespace StatusIcon

} // namespace Quilmo
