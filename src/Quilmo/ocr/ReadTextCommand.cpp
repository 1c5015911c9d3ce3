#include "ocr/ReadTextCommand.h"

#include "image/ImageDecoder.h"
#include "ocr/OCRLayout.h"
#include "ocr/TesseractEngine.h"
#include "ocr/TextRecognizer.h"

#include <cstdio>

namespace Quilmo::ReadTextCommand {

std::optional<QString> path(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String(kFlag));
    if (at < 1)
        return std::nullopt;
    return at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

int run(const QString& path)
{
    if (path.isEmpty()) {
        std::fprintf(stderr, "lumzo: %s needs the path of an image file\n", kFlag);
        return 2;
    }
    const std::optional<QImage> image = Platform::ImageDecoder::decodeFile(path);
    if (!image) {
        std::fprintf(stderr, "lumzo: %s is not an image file that can be read\n", qPrintable(path));
        return 2;
    }
    QuilmoCore::TextRecognizer recognizer(std::make_shared<Platform::TesseractEngine>());
    const auto outcome =
        recognizer.recognize(*image, QuilmoCore::OCROptions::standard(recognizer.supportedLanguages()));
    if (const auto* error = std::get_if<QuilmoCore::OCRError>(&outcome)) {
        std::fprintf(stderr, "lumzo: the text could not be read: %s\n", qPrintable(error->reason));
        return 1;
    }
    const QString text = QuilmoCore::OCRLayout::text(std::get<std::vector<QuilmoCore::RecognizedBlock>>(outcome));
    if (text.trimmed().isEmpty()) {
        std::fprintf(stderr, "lumzo: no text found in %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray utf8 = text.toUtf8() + '\n';
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    return 0;
}

} // namespace Quilmo::ReadTextCommand
