#pragma once

// A recording on a Wayland session: the desktop's screencast portal gives the stream (asking the
// user the first time, remembered after through a restore token in the settings), then the
// recorder reads it. The portal session lives exactly as long as the recording; the desktop
// closing it ends the recording with its file kept.

#include "recording/CaptureFilter.h"
#include "recording/RecordingServices.h"
#include "settings/Preferences.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QDBusConnection;

namespace Platform {
class RecorderEngine;
} // namespace Platform

namespace Quilmo {

namespace Screencast {
// The settings key of the portal's restore token for a screen (monitor) recording.
inline constexpr const char* kRestoreTokenKey = "tokenRestauracaoTela";
// The window entry of the recorder panel on a Wayland session: the desktop lets the user pick
// the window when the recording starts. Not an X window id.
inline constexpr std::uint32_t kChosenWindow = 0xffffffffu;
} // namespace Screencast

// A display filter places an area on the monitor's stream; a window filter asks the desktop for
// a window. `preferences` outlives the session; no engine: the desktop's own.
std::unique_ptr<RecorderSession>
makeScreencastRecorder(const QuilmoCore::CaptureFilter& filter, const QuilmoCore::RecordingSettings& settings,
                       const QString& output, std::function<void(RecorderResult)> onFinish, const QDBusConnection& bus,
                       Platform::Preferences& preferences, std::shared_ptr<Platform::RecorderEngine> engine = nullptr);

} // namespace Quilmo
