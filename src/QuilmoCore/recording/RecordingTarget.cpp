/*
 * Converts a recording target to and from a JSON object in which one key names the case and its
 * value holds the payload. encode visits the variant, while decode looks for the key, checks the
 * payload and reads an id where the case needs one. Both directions share the key constants, so
 * changing one of these strings makes JSON written earlier decode as absent.
 */
#include "recording/RecordingTarget.h"

#include "recording/StrictJson.h"

#include <limits>
#include <string_view>

namespace QuilmoCore::RecordingTargetJson {

namespace {

constexpr const char* kMainDisplay = "mainDisplay";
constexpr const char* kDisplay = "display";
constexpr const char* kWindow = "window";
constexpr const char* kArea = "area";
constexpr const char* kPayload = "_0";

QJsonObject withId(std::uint32_t id)
{
    QJsonObject payload;
    // Widened to a signed 64-bit number so that ids above 2147483647 stay positive.
    payload.insert(QLatin1String(kPayload), static_cast<qint64>(id));
    return payload;
}

std::optional<std::uint32_t> idOf(const QJsonObject& payload)
{
    const std::optional<qint64> n = StrictJson::integer(payload, kPayload);
    // The range is checked before narrowing, because 4294967296 would otherwise wrap to 0 and name
    // a different target.
    if (!n || *n < 0 || *n > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

} // namespace

QJsonObject encode(const RecordingTarget& target)
{
    struct Visitor {
        QJsonObject operator()(const Target::MainDisplay&) const
        {
            return {{QLatin1String(kMainDisplay), QJsonObject()}};
        }
        QJsonObject operator()(const Target::Display& d) const { return {{QLatin1String(kDisplay), withId(d.id)}}; }
        QJsonObject operator()(const Target::Window& w) const { return {{QLatin1String(kWindow), withId(w.id)}}; }
        QJsonObject operator()(const Target::Area&) const { return {{QLatin1String(kArea), QJsonObject()}}; }
    };
    return std::visit(Visitor{}, target);
}

std::optional<RecordingTarget> decode(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();

    const char* found = nullptr;
    // The loop goes through all four names instead of stopping at the first match, so an object
    // with both display and area is refused rather than settled by list order.
    for (const char* name : {kMainDisplay, kDisplay, kWindow, kArea}) {
        if (!object.contains(QLatin1String(name)))
            continue;
        if (found)
            return std::nullopt; // more than one case key
        found = name;
    }
    if (!found)
        return std::nullopt;

    const QJsonValue payloadValue = object.value(QLatin1String(found));
    // This holds for the cases without an id too: an area key with null as its value is refused.
    if (!payloadValue.isObject())
        return std::nullopt;
    const QJsonObject payload = payloadValue.toObject();

    // The view makes the comparisons below look at characters rather than at pointers.
    const std::string_view name(found);
    if (name == kMainDisplay)
        return Target::MainDisplay{};
    if (name == kArea)
        return Target::Area{};
    // Only display and window get this far, and both need an id.
    const std::optional<std::uint32_t> id = idOf(payload);
    if (!id)
        return std::nullopt;
    if (name == kDisplay)
        return Target::Display{*id};
    return Target::Window{*id};
}

} // namespace QuilmoCore::RecordingTargetJson
