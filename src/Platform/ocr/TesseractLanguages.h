#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Platform::TesseractLanguages {

// The recogniser names its trained data by three-letter codes ("por"); the program speaks
// language identifiers ("pt-BR"). Codes without a known identifier are left out.
std::optional<QString> identifierFor(const QString& code);
std::optional<QString> codeFor(const QString& identifier);
// Identifiers of the data files installed in a folder, in code order; absent when the
// folder cannot be read.
std::optional<QStringList> installed(const QString& dataPath);
// "por+eng" for {"pt-BR", "en-US"}; unknown identifiers are skipped; empty gives the
// recogniser's own default.
QString languageArgument(const QStringList& identifiers);

} // namespace Platform::TesseractLanguages
