/*
 * Handles the command line that decodes the codes of one image file and turns the result into an
 * exit status. Messages go to stderr and only decoded text to stdout, so the output can be piped.
 */
#include "cli/ReadCodeCommand.h"

#include "codes/CodeReader.h"
#include "loader/Engines.h"
#include "ocr/ImageFileInput.h"

#include <QCoreApplication>
#include <cstdio>

namespace Quilmo::ReadCodeCommand {

std::optional<int> runIfAsked(int argc, char** argv, const QStringList& arguments)
{
    const qsizetype flag = arguments.indexOf(QStringLiteral("--read-code"));
    // Index 0 is the program's own name and -1 means the flag is absent; neither asks for this
    // command.
    if (flag < 1)
        return std::nullopt;
    if (flag + 1 >= arguments.size()) {
        std::fputs("lumzo: --read-code needs the path of an image file\n", stderr);
        return kNotAnImage;
    }
    // A process may hold only one application object, so none is created on the paths that return
    // before this.
    QCoreApplication app(argc, argv);
    const QString path = arguments[flag + 1];
    auto loaded = ImageFileInput::load(path);
    if (const auto* refusal = std::get_if<ImageFileInput::Refusal>(&loaded)) {
        std::fprintf(stderr, "lumzo: %s\n", qPrintable(refusal->message));
        return kNotAnImage;
    }
    const QImage image = std::get<QImage>(std::move(loaded));
    const QuilmoCore::CodeReadOutcome outcome = QuilmoCore::CodeReader::read(image, *Platform::Engines::codeDetector());
    if (outcome.failed) {
        std::fputs("lumzo: the code reader failed on this image\n", stderr);
        return kReaderFailed;
    }
    for (const QString& code : outcome.codes) {
        const QByteArray utf8 = code.toUtf8();
        // Written by length, so a code that contains a zero byte still comes out whole.
        std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    return outcome.codes.isEmpty() ? kNoCodes : kFoundCodes;
}

} // namespace Quilmo::ReadCodeCommand
