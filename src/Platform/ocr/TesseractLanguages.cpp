/*
 * Translates between trained-data codes and language identifiers through one fixed table, which
 * both lookups scan in opposite directions. The folder listing and the engine argument are built
 * on those lookups, so a language missing from the table is dropped from both.
 */
#include "ocr/TesseractLanguages.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace Platform::TesseractLanguages {

namespace {

// The languages a Latin-script screen reader is likely to meet, each with the region whose
// spelling its trained data follows.
constexpr std::pair<const char*, const char*> kCodes[] = {
    {"por", "pt-BR"}, {"eng", "en-US"}, {"spa", "es-ES"}, {"fra", "fr-FR"}, {"deu", "de-DE"},
    {"ita", "it-IT"}, {"nld", "nl-NL"}, {"cat", "ca-ES"}, {"glg", "gl-ES"}, {"pol", "pl-PL"},
};

} // namespace

std::optional<QString> identifierFor(const QString& code)
{
    for (const auto& [c, id] : kCodes)
        if (code == QLatin1String(c))
            return QString::fromLatin1(id);
    return std::nullopt;
}

// The match is exact, including case and region: "pt-PT" or "pt-br" finds nothing, though "pt-BR"
// gives "por".
std::optional<QString> codeFor(const QString& identifier)
{
    for (const auto& [c, id] : kCodes)
        if (identifier == QLatin1String(id))
            return QString::fromLatin1(c);
    return std::nullopt;
}

std::optional<QStringList> installed(const QString& dataPath)
{
    const QDir dir(dataPath);
    // An empty path must be caught first, because QDir treats it as the current directory.
    if (dataPath.isEmpty() || !dir.exists() || !dir.isReadable())
        return std::nullopt;
    QStringList ids;
    // A readable folder with no known data yields an empty list, not nullopt.
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name))
        if (auto id = identifierFor(f.completeBaseName()))
            ids << *id;
    return ids;
}

QString languageArgument(const QStringList& identifiers)
{
    QStringList codes;
    // The first occurrence fixes the order: {"en-US", "pt-BR", "en-US"} becomes "eng+por".
    for (const QString& id : identifiers)
        if (auto code = codeFor(id); code && !codes.contains(*code))
            codes << *code;
    return codes.join(QLatin1Char('+'));
}

} // namespace Platform::TesseractLanguages
