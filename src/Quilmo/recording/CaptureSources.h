#pragma once

// What can be recorded right now: the displays, the windows of other programs and the
// microphones, as values the panels show and the controller acts on; and the capture filter of
// a chosen target.
//
// Usage (main thread):
//   CaptureSources::load(this, [](CaptureSources::Loaded loaded) {...});  // sound server on a worker
//   auto filter = CaptureSources::filter(target, displayID);  // a CaptureFilter or a RecorderError
//   auto screen = CaptureSources::screen(displayID);

#include "common/RecorderError.h"
#include "geometry/Geometry.h"
#include "geometry/ScreenGeometry.h"
#include "recording/CaptureFilter.h"
#include "recording/RecordingTarget.h"
#include "screens/Screens.h"
#include "windows/WindowFacts.h"
#include "windows/WindowList.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace Platform {
class RecorderEngine;
struct SoundSourceList;
} // namespace Platform

namespace Quilmo {

struct DisplayChoice {
    std::uint32_t id = 0;
    QString name; // the monitor's name, or "Tela"
    QuilmoCore::ScreenGeometry geometry;
    friend bool operator==(const DisplayChoice&, const DisplayChoice&) = default;
};

struct WindowChoice {
    std::uint32_t id = 0;        // client window
    QString name;                // program — title
    QuilmoCore::Size size;       // points
    std::uint32_t displayID = 0; // the display holding the window's centre
    friend bool operator==(const WindowChoice&, const WindowChoice&) = default;
};

struct MicrophoneChoice {
    QString id;   // the sound server's source name
    QString name; // its description
    friend bool operator==(const MicrophoneChoice&, const MicrophoneChoice&) = default;
};

struct CaptureSourceList {
    std::vector<DisplayChoice> displays;
    std::vector<WindowChoice> windows;
    std::vector<MicrophoneChoice> microphones;
    // The sound server's default source when it is a microphone (for a first choice).
    std::optional<QString> defaultMicrophoneID;
    bool clickRings = true; // presses can be seen and drawn
};

namespace CaptureSources {

using Loaded = std::variant<CaptureSourceList, QuilmoCore::RecorderError>;

// Displays and windows are read at once on the main thread; the microphones on a worker (no
// sound server: no microphones). `done` runs on the receiver's thread, not at all when it is gone.
void load(QObject* receiver, std::function<void(Loaded)> done);
void load(QObject* receiver, std::function<void(Loaded)> done, std::shared_ptr<Platform::RecorderEngine> engine);

// A filter for the target: one window ("a janela foi fechada" when it is gone), or the display
// of that id, else the first display ("nenhuma tela encontrada" when there is none).
std::variant<QuilmoCore::CaptureFilter, QuilmoCore::RecorderError> filter(const QuilmoCore::RecordingTarget& target,
                                                                          std::uint32_t displayID);
std::optional<Platform::ScreenInfo> screen(std::uint32_t displayID);

// The rules, on lists already read (tests drive these).
std::vector<DisplayChoice> displays(const std::vector<Platform::ScreenInfo>& screens);
// Windows of layer 0, normal or dialog, titled, not ours (ownWindows, or our process id).
// A window without facts (gone since listing) or without a program is left out.
std::vector<WindowChoice> windows(const std::vector<Platform::ListedWindow>& listed,
                                  const std::vector<Platform::WindowFact>& facts,
                                  const std::vector<Platform::ScreenInfo>& screens, std::int32_t ownPid,
                                  const std::vector<std::uint32_t>& ownWindows);
// Sources that are not monitors, in the server's order; the default one when it is among them.
std::vector<MicrophoneChoice> microphones(const Platform::SoundSourceList& sources);
std::optional<QString> defaultMicrophone(const Platform::SoundSourceList& sources);
// Our own top-level windows that exist on the X server.
std::vector<std::uint32_t> ownWindows();
std::variant<QuilmoCore::CaptureFilter, QuilmoCore::RecorderError>
filterFrom(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
           const std::vector<Platform::ScreenInfo>& screens, const std::vector<Platform::ListedWindow>& listed,
           const std::vector<std::uint32_t>& ownWindows);

} // namespace CaptureSources
} // namespace Quilmo
