#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace Quilmo::Translations {
// "en" or "pt_BR": English for English desktops, otherwise the Portuguese texts in their
// Linux wording.
QString languageFor(const QLocale& locale);
// Where an installed copy keeps its compiled translations, beside its binary's folder.
QString installedFolder();
// The program's translation files of that language in a folder, in name order.
QStringList ownFiles(const QString& folder, const QString& language);
// Qt's own translation of its dialogs and buttons for that language; empty when not installed.
QString qtFile(const QString& language);
// Installs Qt's translation and the program's own: the installed files when there are any,
// otherwise those compiled into the binary.
void install(QCoreApplication& app, const QString& language);
} // namespace Quilmo::Translations
