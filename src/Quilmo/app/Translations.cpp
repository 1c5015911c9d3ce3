/*
 * Picks the interface language and installs the Qt translators for it. install loads Qt's own file
 * first, then the program's files from the installed folder or, when that has none, from the
 * resources in the binary. Qt searches later translators first, so the program's texts win over
 * Qt's.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace Quilmo::Translations {

namespace {

bool installFile(QCoreApplication& app, const QString& path)
{
    // The unique_ptr frees the translator if load fails; once it has loaded, the application owns
    // it as its parent, hence the release.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path))
        return false;
    translator->setParent(&app);
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace

QString languageFor(const QLocale& locale)
{
    // Only the first preferred language counts: en-GB ahead of pt-BR gives "en", while fr-FR gives
    // "pt_BR".
    const QStringList languages = locale.uiLanguages();
    const QString first = languages.isEmpty() ? locale.name() : languages.constFirst();
    return first.startsWith(QLatin1String("en")) ? QStringLiteral("en") : QStringLiteral("pt_BR");
}

QString installedFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/lumzo/translations"));
}

QStringList ownFiles(const QString& folder, const QString& language)
{
    const QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*_%1.qm").arg(language)}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString qtFile(const QString& language)
{
    const QDir dir(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString path = dir.filePath(QStringLiteral("qtbase_%1.qm").arg(language));
    return QFileInfo::exists(path) ? path : QString();
}

void install(QCoreApplication& app, const QString& language)
{
    // Qt's own dialogs and buttons speak the interface's language too.
    if (const QString qt = qtFile(language); !qt.isEmpty())
        installFile(app, qt);
    // The two sources are not mixed: one matching installed file is enough to leave out the
    // built-in ones.
    QStringList files = ownFiles(installedFolder(), language);
    if (files.isEmpty())
        files = ownFiles(QStringLiteral(":/translations"), language);
    for (const QString& file : files)
        installFile(app, file);
}

} // namespace Quilmo::Translations
