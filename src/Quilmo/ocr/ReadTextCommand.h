#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace QuilmoCore {
class RecognitionEngine;
}

namespace Quilmo::ReadTextCommand {

inline constexpr const char* kFlag = "--read-text";

// The file named after --read-text, or an empty string when the flag has no file; absent when
// the flag is not given.
std::optional<QString> path(const QStringList& arguments);

// What a reading answers: the exit status (0 with text, 1 with none or a reading that failed,
// 2 when the file is not an image), the text for standard output and the message for errors.
struct Answer {
    int status = 1;
    QString output;
    QString message;
};

// Reads the image file with the given engine, the text the text panel would show. Blocks.
Answer read(const QString& path, const std::shared_ptr<QuilmoCore::RecognitionEngine>& engine);

// Writes the answer to standard output and error and returns its status.
int print(const Answer& answer);

// Asks the running copy (its engine is loaded already) and reads locally when none answers;
// prints the text and returns the exit status. `beforeReadingLocally` runs first when the
// file is read here (it may start the program over).
int run(const QString& path, const std::function<void()>& beforeReadingLocally = {});

} // namespace Quilmo::ReadTextCommand
