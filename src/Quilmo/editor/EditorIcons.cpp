#include "editor/EditorIcons.h"

namespace Quilmo::EditorIcons {

namespace {
QIcon own(const char* name)
{
    return QIcon(QStringLiteral(":/editor/%1.svg").arg(QLatin1String(name)));
}
QIcon themed(const char* themeName, const char* ownName)
{
    return QIcon::fromTheme(QLatin1String(themeName), own(ownName));
}
} // namespace

QIcon tool(QuilmoCore::Tool tool)
{
    // The theme names for drawing tools are not in the freedesktop list: ours for all nine, so
    // the picker looks like one set.
    return own(("tool-" + std::string(QuilmoCore::rawValue(tool))).c_str());
}

QIcon extractText()
{
    return own("extract-text");
}
QIcon pin()
{
    return own("pin");
}
QIcon undo()
{
    return themed("edit-undo", "undo");
}
QIcon copy()
{
    return themed("edit-copy", "copy");
}
QIcon save()
{
    return themed("document-save", "save");
}
QIcon sendToShelf()
{
    return themed("document-send", "send-to-shelf");
}
QIcon otherColor()
{
    return own("palette");
}

} // namespace Quilmo::EditorIcons
