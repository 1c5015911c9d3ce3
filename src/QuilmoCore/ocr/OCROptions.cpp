/*
 * Pairs the languages chosen from the supported list with the default correction setting.
 */
#include "ocr/OCROptions.h"

#include "ocr/OCRLanguages.h"

namespace QuilmoCore {

OCROptions OCROptions::standard(const QStringList& supported)
{
    return {OCRLanguages::choose(supported), defaultLanguageCorrection};
}

} // namespace QuilmoCore
