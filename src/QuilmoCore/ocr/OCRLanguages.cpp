/*
 * Looks up each language separately in the supported list and leaves out one that has no match, so
 * the result may hold two, one or no identifiers.
 */
#include "ocr/OCRLanguages.h"

#include <optional>

namespace QuilmoCore::OCRLanguages {

namespace {

std::optional<QString> pick(const QStringList& supported, const QString& preferred, const QString& prefix)
{
    if (supported.contains(preferred, Qt::CaseSensitive))
        return preferred;
    // List order decides between variants: without "pt-BR", a list of "pt-PT", "pt-AO" gives
    // "pt-PT".
    for (const QString& id : supported)
        if (id.startsWith(prefix, Qt::CaseSensitive))
            return id;
    return std::nullopt;
}

} // namespace

QStringList choose(const QStringList& supported)
{
    QStringList chosen;
    if (auto pt = pick(supported, QStringLiteral("pt-BR"), QStringLiteral("pt")))
        chosen << *pt;
    if (auto en = pick(supported, QStringLiteral("en-US"), QStringLiteral("en")))
        chosen << *en;
    return chosen;
}

} // namespace QuilmoCore::OCRLanguages
