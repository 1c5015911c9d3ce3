/*
 * Moves recording and audio options between their own types and a Preferences store. Each type
 * supplies its key, its JSON encoding and its decoding, and both save() overloads write through
 * put().
 */
#include "settings/RecordingOptionsStore.h"

namespace Platform::RecordingOptionsStore {

using QuilmoCore::AudioOptions;
using QuilmoCore::RecordingOptions;

namespace {
void put(Preferences& store, const char* key, const QByteArray& json)
{
    if (json.isEmpty())
        return; // nothing encodable: the old value stays
    store.setValue(QLatin1String(key), json);
}
} // namespace

RecordingOptions loadRecording(const Preferences& store)
{
    // No fallback is passed, so fromStored() receives an invalid QVariant when the key is missing.
    return RecordingOptions::fromStored(store.value(QLatin1String(RecordingOptions::settingsKey)));
}

void save(Preferences& store, const RecordingOptions& options)
{
    put(store, RecordingOptions::settingsKey, options.toJson());
}

AudioOptions loadAudio(const Preferences& store)
{
    return AudioOptions::fromStored(store.value(QLatin1String(AudioOptions::settingsKey)));
}

void save(Preferences& store, const AudioOptions& options)
{
    put(store, AudioOptions::settingsKey, options.toJson());
}

} // namespace Platform::RecordingOptionsStore
