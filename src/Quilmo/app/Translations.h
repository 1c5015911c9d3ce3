#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace Quilmo::Translations {
// "en" or "pt_BR": English for English desktops, otherwise the Portuguese texts in their
// Linux wording.
QString languageFor(const QLocale& locale);
// Installs every translation file of that language from the resources.
void install(QCoreApplication& app, const QString& language);
} // namespace Quilmo::Translations
