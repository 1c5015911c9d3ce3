#pragma once

#include "app/CommandTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Quilmo::CommandLine {

// The bus method of the first command flag among the arguments, if any.
std::optional<QString> commandMethod(const QStringList& arguments);
std::optional<QString> commandMethod(const QStringList& arguments, std::span<const Commands::Command> table);

bool wantsHelp(const QStringList& arguments);
QString helpText();
QString helpText(std::span<const Commands::Command> table);

bool wantsVersion(const QStringList& arguments);
// "lumzo " and the version, with a line end.
QString versionText();

} // namespace Quilmo::CommandLine
