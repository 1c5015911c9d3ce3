#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace Quilmo {

// The tray icon: a viewfinder of four corner brackets with a dot in the middle.
namespace StatusIcon {
// The icon as a panel slot of `points` square shows it at `scale` device pixels per point.
QImage render(int points, double scale);
// Made once, drawn at whatever size and scale the panel asks for.
const QIcon& image();
// What the icon is called for screen readers and in its tooltip.
QString description();
} // namespace StatusIcon

} // namespace Quilmo
