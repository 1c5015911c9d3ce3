/*
 * Saves the recording choices as JSON blobs and loads them back in two separate steps.
 * fromStored() and fromJson() check only the form of the data, so a loaded target, microphone or
 * countdown may no longer be usable. validated() then corrects those against the ids the caller
 * passes in. The screen and audio options share the helpers for the microphone, the countdown and
 * the blob check, so a change there affects both.
 */
#include "recording/RecordingOptions.h"

#include "recording/StrictJson.h"

#include <QJsonDocument>
#include <algorithm>

namespace QuilmoCore {

namespace {

void putMicrophone(QJsonObject& object, const std::optional<QString>& microphoneID)
{
    if (microphoneID)
        object.insert(QLatin1String("microphoneID"), *microphoneID);
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Stored values are byte blobs; anything else (a string typed into the file by hand, a number)
// is not ours and loads as the defaults.
std::optional<QByteArray> blob(const QVariant& stored)
{
    // The type is tested first because toByteArray() would also convert a string. An empty
    // QVariant fails the same test.
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

std::optional<QString> keptMicrophone(const std::optional<QString>& id, const QSet<QString>& microphoneIDs)
{
    // An absent id skips this test and stays absent, since having no microphone is a valid choice.
    if (id && !microphoneIDs.contains(*id))
        return std::nullopt;
    return id;
}

qint64 keptCountdown(qint64 seconds)
{
    // A value outside the choices becomes 0 and is not rounded to the nearest one: 5 stays 5, but
    // 4 becomes 0.
    return isCountdownChoice(seconds) ? seconds : 0;
}

} // namespace

bool isCountdownChoice(qint64 seconds)
{
    const auto& choices = RecordingOptions::countdownChoices;
    return std::find(choices.begin(), choices.end(), seconds) != choices.end();
}

QByteArray RecordingOptions::toJson() const
{
    QJsonObject object;
    // These key names must match the ones fromJson() reads; renaming one makes blobs already
    // stored load as the defaults.
    object.insert(QLatin1String("target"), RecordingTargetJson::encode(target));
    putMicrophone(object, microphoneID);
    object.insert(QLatin1String("systemAudio"), systemAudio);
    object.insert(QLatin1String("showClicks"), showClicks);
    object.insert(QLatin1String("showCursor"), showCursor);
    object.insert(QLatin1String("countdown"), countdown);
    return compact(object);
}

std::optional<RecordingOptions> RecordingOptions::fromJson(const QByteArray& json)
{
    const std::optional<QJsonObject> object = StrictJson::object(json);
    if (!object)
        return std::nullopt;
    const std::optional<RecordingTarget> target = RecordingTargetJson::decode(object->value(QLatin1String("target")));
    // The microphone may be missing without error, so its failure is told by `ok` and not by an
    // absent value, as it is for the other fields.
    const StrictJson::OptionalString microphone = StrictJson::optionalString(*object, "microphoneID");
    const std::optional<bool> systemAudio = StrictJson::boolean(*object, "systemAudio");
    const std::optional<bool> showClicks = StrictJson::boolean(*object, "showClicks");
    const std::optional<bool> showCursor = StrictJson::boolean(*object, "showCursor");
    const std::optional<qint64> countdown = StrictJson::integer(*object, "countdown");
    // One bad field rejects the whole object. A new key added to this test would therefore reset
    // the choices of users whose stored blob was written without it.
    if (!target || !microphone.ok || !systemAudio || !showClicks || !showCursor || !countdown)
        return std::nullopt;
    // The values are matched to the fields by position. The three flags share a type, so swapping
    // them here or in the struct would still compile and mix up the settings.
    return RecordingOptions{*target, microphone.value, *systemAudio, *showClicks, *showCursor, *countdown};
}

RecordingOptions RecordingOptions::fromStored(const QVariant& stored)
{
    const std::optional<QByteArray> data = blob(stored);
    if (!data)
        return {};
    return fromJson(*data).value_or(RecordingOptions{});
}

RecordingOptions RecordingOptions::validated(const QSet<std::uint32_t>& displayIDs,
                                             const QSet<std::uint32_t>& windowIDs,
                                             const QSet<QString>& microphoneIDs) const
{
    RecordingOptions copy = *this;
    // The pointers look into this object's target, not the copy's, so replacing copy.target does
    // not disturb them. Main-display and area targets match neither test and pass through
    // unchanged.
    if (const auto* d = std::get_if<Target::Display>(&target); d && !displayIDs.contains(d->id))
        copy.target = Target::MainDisplay{};
    if (const auto* w = std::get_if<Target::Window>(&target); w && !windowIDs.contains(w->id))
        copy.target = Target::MainDisplay{};
    copy.microphoneID = keptMicrophone(microphoneID, microphoneIDs);
    copy.countdown = keptCountdown(countdown);
    return copy;
}

QByteArray AudioOptions::toJson() const
{
    QJsonObject object;
    putMicrophone(object, microphoneID);
    object.insert(QLatin1String("systemAudio"), systemAudio);
    object.insert(QLatin1String("countdown"), countdown);
    return compact(object);
}

std::optional<AudioOptions> AudioOptions::fromJson(const QByteArray& json)
{
    const std::optional<QJsonObject> object = StrictJson::object(json);
    if (!object)
        return std::nullopt;
    const StrictJson::OptionalString microphone = StrictJson::optionalString(*object, "microphoneID");
    const std::optional<bool> systemAudio = StrictJson::boolean(*object, "systemAudio");
    const std::optional<qint64> countdown = StrictJson::integer(*object, "countdown");
    // As with the screen options, one unusable field discards the others too.
    if (!microphone.ok || !systemAudio || !countdown)
        return std::nullopt;
    return AudioOptions{microphone.value, *systemAudio, *countdown};
}

AudioOptions AudioOptions::fromStored(const QVariant& stored)
{
    const std::optional<QByteArray> data = blob(stored);
    if (!data)
        return {};
    // The defaults have no microphone and no system audio, so canRecord() is false for them.
    return fromJson(*data).value_or(AudioOptions{});
}

AudioOptions AudioOptions::validated(const QSet<QString>& microphoneIDs) const
{
    AudioOptions copy = *this;
    // Dropping the microphone can remove the only source: with systemAudio off, canRecord() is
    // false on the copy even if it was true before.
    copy.microphoneID = keptMicrophone(microphoneID, microphoneIDs);
    copy.countdown = keptCountdown(countdown);
    return copy;
}

} // namespace QuilmoCore
