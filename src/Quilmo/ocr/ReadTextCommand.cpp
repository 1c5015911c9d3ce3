#include "ocr/ReadTextCommand.h"

#include "ocr/ImageFileInput.h"

#include "bus/CommandBus.h"
#include "ocr/OCRLayout.h"
#include "loader/Engines.h"
#include "ocr/TextRecognizer.h"

#include <QFileInfo>
#include <cstdio>

namespace Quilmo::ReadTextCommand {

namespace {
// A reading by a loaded engine takes a fraction of a second; a copy that answers no sooner is
// stuck, and the file is read here instead.
constexpr int kBusTimeoutMs = 20'000;
} // namespace

std::optional<QString> path(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String(kFlag));
    if (at < 1)
        return std::nullopt;
    return at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

Answer read(const QString& path, const std::shared_ptr<QuilmoCore::RecognitionEngine>& engine)
{
    if (path.isEmpty())
        return {2, {}, QStringLiteral("%1 needs the path of an image file").arg(QLatin1String(kFlag))};
    auto loaded = ImageFileInput::load(path);
    if (const auto* refusal = std::get_if<ImageFileInput::Refusal>(&loaded))
        return {2, {}, refusal->message};
    const QImage image = std::get<QImage>(std::move(loaded));
    QuilmoCore::TextRecognizer recognizer(engine);
    const auto outcome = recognizer.recognize(image, QuilmoCore::OCROptions::standard(recognizer.supportedLanguages()));
    if (const auto* error = std::get_if<QuilmoCore::OCRError>(&outcome))
        return {1, {}, QStringLiteral("the text could not be read: %1").arg(error->reason)};
    const QString text = QuilmoCore::OCRLayout::text(std::get<std::vector<QuilmoCore::RecognizedBlock>>(outcome));
    if (text.trimmed().isEmpty())
        return {1, {}, QStringLiteral("no text found in %1").arg(path)};
    return {0, text + QLatin1Char('\n'), {}};
}

int print(const Answer& answer)
{
    if (!answer.output.isEmpty()) {
        const QByteArray utf8 = answer.output.toUtf8();
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    }
    if (!answer.message.isEmpty())
        std::fprintf(stderr, "lumzo: %s\n", qPrintable(answer.message));
    return answer.status;
}

namespace {
constexpr const char* kLocalMarker = "LUMZO_READ_TEXT_LOCALLY";
} // namespace

int run(const QString& path, const std::function<void()>& beforeReadingLocally)
{
    // The running copy has another working folder: it is given the whole path.
    const QString absolute = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    // Set when this process was started again to read locally: the running copy was asked already.
    const bool askedAlready = qEnvironmentVariableIsSet(kLocalMarker);
    qunsetenv(kLocalMarker);
    if (!absolute.isEmpty() && !askedAlready) {
        if (const auto answer = Platform::CommandBus::readTextFile(absolute, kBusTimeoutMs))
            return print(Answer{answer->status, answer->output, answer->message});
    }
    if (beforeReadingLocally) {
        qputenv(kLocalMarker, "1");
        beforeReadingLocally();
        qunsetenv(kLocalMarker); // no restart happened
    }
    return print(read(absolute, Platform::Engines::recognitionEngine()));
}

} // namespace Quilmo::ReadTextCommand
