#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Quilmo::ReadTextCommand {

inline constexpr const char* kFlag = "--read-text";

// The file named after --read-text, or an empty string when the flag has no file; absent when
// the flag is not given.
std::optional<QString> path(const QStringList& arguments);

// Prints the text the text panel would show for the image file and returns the exit status:
// 0 with text, 1 with none (or a reading that failed), 2 when the file is not an image.
int run(const QString& path);

} // namespace Quilmo::ReadTextCommand
