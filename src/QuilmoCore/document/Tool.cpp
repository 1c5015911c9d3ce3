/*
 * Keeps the drawing tools' stored names, shortcut keys and labels in one table. Lookups by tool
 * index it directly, while lookups by name or key scan it and give nothing when no row matches.
 */
#include "document/Tool.h"

#include "common/Texts.h"

namespace QuilmoCore {

namespace {
struct ToolInfo {
    Tool tool;
    std::string_view raw;
    char key;
    const char* label;
};

// Rows must stand in the enum's order, since info() uses the enum value as index; a new tool needs
// its row at the same position and a larger array size. The macro only marks labels for
// translation extraction, and its context must equal the one tx() uses.
constexpr std::array<ToolInfo, 9> kInfo = {{
    {Tool::arrow, "arrow", 'a', QT_TRANSLATE_NOOP("Lumzo", "Seta (A)")},
    {Tool::line, "line", 'l', QT_TRANSLATE_NOOP("Lumzo", "Linha (L)")},
    {Tool::rectangle, "rectangle", 'r', QT_TRANSLATE_NOOP("Lumzo", "Retângulo (R)")},
    {Tool::ellipse, "ellipse", 'e', QT_TRANSLATE_NOOP("Lumzo", "Elipse (E)")},
    {Tool::pen, "pen", 'd', QT_TRANSLATE_NOOP("Lumzo", "Desenho livre (D)")},
    {Tool::highlight, "highlight", 'm', QT_TRANSLATE_NOOP("Lumzo", "Marca-texto (M)")},
    {Tool::text, "text", 't', QT_TRANSLATE_NOOP("Lumzo", "Texto (T)")},
    {Tool::blur, "blur", 'b', QT_TRANSLATE_NOOP("Lumzo", "Borrão (B)")},
    {Tool::counter, "counter", 'c', QT_TRANSLATE_NOOP("Lumzo", "Contador (C)")},
}};

const ToolInfo& info(Tool tool)
{
    return kInfo[static_cast<std::size_t>(tool)];
}
} // namespace

std::string_view rawValue(Tool tool)
{
    return info(tool).raw;
}

std::optional<Tool> toolFromRawValue(std::string_view raw)
{
    for (const auto& i : kInfo)
        if (i.raw == raw)
            return i.tool;
    return std::nullopt;
}

QChar key(Tool tool)
{
    return QChar::fromLatin1(info(tool).key);
}

// Case-sensitive: 'a' picks the arrow, 'A' gives nothing.
std::optional<Tool> toolForKey(QChar k)
{
    for (const auto& i : kInfo)
        if (QChar::fromLatin1(i.key) == k)
            return i.tool;
    return std::nullopt;
}

const char* labelKey(Tool tool)
{
    return info(tool).label;
}

QString label(Tool tool)
{
    return tx(labelKey(tool));
}

} // namespace QuilmoCore
