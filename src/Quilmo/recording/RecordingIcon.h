#pragma once

#include <QIcon>
#include <QImage>

namespace Quilmo::RecordingIcon {

// The tray icon while recording: a red dot in a ring, drawn at the exact size the panel asks for.
QImage render(int pixels);
const QIcon& image();

} // namespace Quilmo::RecordingIcon
