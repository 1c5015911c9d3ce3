#pragma once

#include <QString>
#include <optional>

// Desktop Entry rules for an Exec line that names one program: quoting, escaping, and back.
namespace TarvenaKit::EntradaDeDesktop {

// The Exec value that runs `programa` with no arguments, or nothing when the path holds a
// control character (no quoting can carry one).
std::optional<QString> execPara(const QString& programa);
// The program an Exec value names (its first argument, unquoted and unescaped), or nothing when
// the value is malformed.
std::optional<QString> programaDoExec(const QString& exec);

} // namespace TarvenaKit::EntradaDeDesktop
