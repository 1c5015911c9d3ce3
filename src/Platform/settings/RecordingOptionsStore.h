#pragma once

#include "recording/RecordingOptions.h"
#include "settings/Preferences.h"

// The recording choices in the user's settings: JSON blobs under "opcoesGravacao" and
// "opcoesAudio". Unreadable values load as the defaults; nothing here reports an error.
namespace Platform::RecordingOptionsStore {

QuilmoCore::RecordingOptions loadRecording(const Preferences& store);
void save(Preferences& store, const QuilmoCore::RecordingOptions& options);

QuilmoCore::AudioOptions loadAudio(const Preferences& store);
void save(Preferences& store, const QuilmoCore::AudioOptions& options);

} // namespace Platform::RecordingOptionsStore
