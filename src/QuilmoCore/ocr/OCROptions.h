#pragma once

#include <QStringList>

namespace QuilmoCore {

struct OCROptions {
    // Ordered identifiers such as "pt-BR"; empty leaves the engine's own default.
    QStringList languages;
    bool usesLanguageCorrection = false;

    static constexpr bool defaultLanguageCorrection = false;
    static OCROptions standard(const QStringList& supported);

    friend bool operator==(const OCROptions&, const OCROptions&) = default;
};

} // namespace QuilmoCore
