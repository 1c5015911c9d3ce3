#include "files/FileNames.h"

#include "common/Texts.h"

#include <QLocale>

namespace QuilmoCore::FileNames {

QString stamp(const QDateTime& moment)
{
    // The word goes into the format as quoted literal text; a quote inside it is doubled.
    QString word = tx("às");
    word.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString format = QStringLiteral("yyyy-MM-dd '%1' HH.mm.ss").arg(word);
    return QLocale::c().toString(moment.toLocalTime(), format);
}

QString screenshot(const QDateTime& moment)
{
    return txStr("Captura %@.png", stamp(moment));
}
QString recording(const QDateTime& moment)
{
    return txStr("Gravação %@.mov", stamp(moment));
}
QString audio(const QDateTime& moment)
{
    return txStr("Áudio %@.m4a", stamp(moment));
}

} // namespace QuilmoCore::FileNames
