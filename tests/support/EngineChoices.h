#pragma once

#include "ocr/OCROptions.h"
#include "ocr/TesseractEngine.h"

#include <QStringList>

namespace TestSupport {

// Another choice of the reader's settings, taken from the environment, for trying one out in
// the accuracy report and the benchmarks without a rebuild:
//   LUMZO_OCR_LINE=<px>          line height text is scaled to
//   LUMZO_OCR_PSM=<mode>         page segmentation mode (LUMZO_OCR_TERMINAL_PSM for hard-edged text)
//   LUMZO_OCR_VARS=name=value,…  engine variables
//   LUMZO_OCR_NO_EVEN=1          no evening of faint ink
//   LUMZO_OCR_KEEP_ALL_WORDS=1   doubtful words kept
//   LUMZO_OCR_BITMAP_LINE=<px>, LUMZO_OCR_BITMAP_SCALE=<x>  hard-edged text
inline Platform::TesseractConfig configFromEnvironment()
{
    Platform::TesseractConfig config;
    auto number = [](const char* name) { return qEnvironmentVariable(name).toDouble(); };
    if (qEnvironmentVariableIsSet("LUMZO_OCR_LINE"))
        config.preparation.targetLineHeight = number("LUMZO_OCR_LINE");
    if (qEnvironmentVariableIsSet("LUMZO_OCR_PSM"))
        config.pageSegMode = int(number("LUMZO_OCR_PSM"));
    if (qEnvironmentVariableIsSet("LUMZO_OCR_TERMINAL_PSM"))
        config.hardEdgedPageSegMode = int(number("LUMZO_OCR_TERMINAL_PSM"));
    if (qEnvironmentVariableIsSet("LUMZO_OCR_BITMAP_LINE"))
        config.preparation.bitmapLineHeight = number("LUMZO_OCR_BITMAP_LINE");
    if (qEnvironmentVariableIsSet("LUMZO_OCR_BITMAP_SCALE"))
        config.preparation.bitmapScale = number("LUMZO_OCR_BITMAP_SCALE");
    if (qEnvironmentVariableIsSet("LUMZO_OCR_NO_EVEN"))
        config.preparation.evenLocalContrast = false;
    if (qEnvironmentVariableIsSet("LUMZO_OCR_KEEP_ALL_WORDS"))
        config.dropDoubtfulWords = false;
    for (const QString& pair : qEnvironmentVariable("LUMZO_OCR_VARS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        config.variables.emplace_back(pair.section(QLatin1Char('='), 0, 0).toStdString(),
                                      pair.section(QLatin1Char('='), 1).toStdString());
    return config;
}

// LUMZO_OCR_LANGS=pt-BR,en-US: another choice of languages.
inline QuilmoCore::OCROptions optionsFromEnvironment(QuilmoCore::OCROptions options)
{
    if (qEnvironmentVariableIsSet("LUMZO_OCR_LANGS"))
        options.languages = qEnvironmentVariable("LUMZO_OCR_LANGS").split(QLatin1Char(','));
    return options;
}

} // namespace TestSupport
