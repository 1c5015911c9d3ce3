#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Strict readers for the stored option objects: a value of the wrong JSON type reads as absent,
// never as a converted guess.
namespace QuilmoCore::StrictJson {

std::optional<bool> boolean(const QJsonObject& object, const char* key);
// A whole number that fits a signed 64-bit integer (3 and 3.0 alike; 3.5 does not).
std::optional<qint64> integer(const QJsonValue& value);
std::optional<qint64> integer(const QJsonObject& object, const char* key);

// An optional string: a missing key and null both mean "none"; any other non-string fails.
struct OptionalString {
    bool ok = false;
    std::optional<QString> value;
};
OptionalString optionalString(const QJsonObject& object, const char* key);

// The top-level object of stored JSON, or absent when the data is not a JSON object.
std::optional<QJsonObject> object(const QByteArray& json);

} // namespace QuilmoCore::StrictJson
