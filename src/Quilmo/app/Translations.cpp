#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <memory>

namespace Quilmo::Translations {

QString languageFor(const QLocale& locale)
{
    const QStringList languages = locale.uiLanguages();
    const QString first = languages.isEmpty() ? locale.name() : languages.constFirst();
    return first.startsWith(QLatin1String("en")) ? QStringLiteral("en") : QStringLiteral("pt_BR");
}

void install(QCoreApplication& app, const QString& language)
{
    const QDir folder(QStringLiteral(":/translations"));
    for (const QString& file : folder.entryList({QStringLiteral("*_%1.qm").arg(language)}, QDir::Files)) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(folder.filePath(file)))
            continue;
        translator->setParent(&app);
        QCoreApplication::installTranslator(translator.release());
    }
}

} // namespace Quilmo::Translations
