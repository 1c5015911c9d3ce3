#pragma once

#include "document/Tool.h"

#include <QIcon>

namespace Quilmo::EditorIcons {

// The desktop theme's icon where a fitting freedesktop name exists, our own otherwise, so every
// button has an icon on a bare desktop too.
QIcon tool(QuilmoCore::Tool tool);
QIcon extractText();
QIcon pin();
QIcon undo();
QIcon copy();
QIcon save();
QIcon sendToShelf();
QIcon otherColor();

} // namespace Quilmo::EditorIcons
