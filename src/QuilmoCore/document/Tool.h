#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace QuilmoCore {

// The drawing tools, in the order of the editor's tool picker and keyboard lookup.
enum class Tool { arrow, line, rectangle, ellipse, pen, highlight, text, blur, counter };

inline constexpr std::array<Tool, 9> kAllTools = {Tool::arrow,   Tool::line, Tool::rectangle,
                                                  Tool::ellipse, Tool::pen,  Tool::highlight,
                                                  Tool::text,    Tool::blur, Tool::counter};

std::string_view rawValue(Tool tool);
std::optional<Tool> toolFromRawValue(std::string_view raw);
// The single lower-case key that picks the tool in the editor.
QChar key(Tool tool);
std::optional<Tool> toolForKey(QChar key);
// The Portuguese label, the translation key of the tool's name.
const char* labelKey(Tool tool);
// The label in the current language.
QString label(Tool tool);

} // namespace QuilmoCore
