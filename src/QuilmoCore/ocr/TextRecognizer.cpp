#include "ocr/TextRecognizer.h"

#include <QColorSpace>
#include <QPainter>

namespace QuilmoCore {

TextRecognizer::TextRecognizer(std::shared_ptr<RecognitionEngine> engine) : engine_(std::move(engine)) {}

QStringList TextRecognizer::supportedLanguages() const
{
    return engine_->supportedLanguages().value_or(QStringList());
}

std::optional<QImage> TextRecognizer::overWhite(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Every path reads the same pixels the same way: a capture of a high-density screen or one
    // tagged with its display's colour space reads as the editor's flattened copy of it does.
    QImage source = image;
    source.setDevicePixelRatio(1);
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return std::nullopt;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(QRect(QPoint(0, 0), image.size()), source);
    painter.end();
    return flat;
}

bool TextRecognizer::wasCancelled()
{
    const std::lock_guard guard(lock_);
    return cancelled_;
}

OCROutcome TextRecognizer::recognize(const QImage& image, const OCROptions& options)
{
    std::shared_ptr<RecognitionRun> run;
    {
        const std::lock_guard guard(lock_);
        if (cancelled_)
            return OCRError::cancelled();
    }
    run = engine_->makeRun(options);
    {
        const std::lock_guard guard(lock_);
        // A cancel that came while the run was being made finds no request: catch it here.
        if (cancelled_)
            return OCRError::cancelled();
        request_ = run;
    }

    const std::optional<QImage> flat = overWhite(image);
    if (!flat)
        return OCRError::failed(QStringLiteral("imagem inválida"));

    const std::optional<QString> error = run->perform(*flat);
    if (wasCancelled())
        return OCRError::cancelled();
    if (error)
        return OCRError::failed(*error);

    std::vector<RecognizedBlock> blocks;
    for (const EngineObservation& o : run->results())
        if (o.top)
            blocks.push_back({o.top->text, o.box, o.top->confidence});
    return blocks;
}

void TextRecognizer::cancel()
{
    std::shared_ptr<RecognitionRun> run;
    {
        const std::lock_guard guard(lock_);
        cancelled_ = true;
        run = request_;
    }
    if (run)
        run->cancel();
}

} // namespace QuilmoCore
