#pragma once

#include <QCoreApplication>
#include <QString>

namespace QuilmoCore {

// Every user-visible text is its Portuguese wording used as the translation key, in one
// context, so the .ts files read as a plain list of the program's sentences.
inline constexpr const char* kTextContext = "Lumzo";

inline QString tx(const char* key)
{
    return QCoreApplication::translate(kTextContext, key);
}

// Keys with "%lld" take an integer; keys with "%@" take a string.
inline QString txInt(const char* key, qint64 n)
{
    return tx(key).replace(QLatin1String("%lld"), QString::number(n));
}
inline QString txStr(const char* key, const QString& s)
{
    return tx(key).replace(QLatin1String("%@"), s);
}

} // namespace QuilmoCore
