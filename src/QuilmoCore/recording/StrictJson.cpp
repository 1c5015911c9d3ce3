/*
 * Reads typed values out of JSON without converting between types. A missing key yields an
 * undefined value that fails the type checks, so boolean and integer report missing and mistyped
 * alike, while optionalString keeps them apart through ok.
 */
#include "recording/StrictJson.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace QuilmoCore::StrictJson {

std::optional<bool> boolean(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger falls back to its argument for fractions and out-of-range values; two different
    // fallbacks tell a real result from a fallback.
    const qint64 a = value.toInteger(0);
    // 3.5 yields 0 and then 1 and is refused; a stored 0 yields 0 both times and is accepted.
    const qint64 b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

std::optional<qint64> integer(const QJsonObject& object, const char* key)
{
    return integer(object.value(QLatin1String(key)));
}

OptionalString optionalString(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {true, std::nullopt};
    // value is absent here as well as for a missing key, so callers must look at ok first.
    if (!v.isString())
        return {false, std::nullopt};
    return {true, v.toString()};
}

std::optional<QJsonObject> object(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A top-level array parses without error, so the object check is needed too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace QuilmoCore::StrictJson
