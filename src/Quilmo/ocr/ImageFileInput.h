#pragma once

#include <QImage>
#include <QString>
#include <variant>

namespace Quilmo::ImageFileInput {

// Why a file given to a command-line reader was not read; every such refusal exits with 2.
struct Refusal {
    QString message;
};

// The picture in a file the command-line readers were given, or a clear reason it cannot be
// read. Decides from the content, never the name, and never starts a decoder that needs the
// desktop (drawings are refused, not rendered), so a script's bad input never aborts us.
std::variant<QImage, Refusal> load(const QString& path);

} // namespace Quilmo::ImageFileInput
